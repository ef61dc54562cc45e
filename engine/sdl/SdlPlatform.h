// The SDL2 backend's front door: drawing, sound, the frame loop and system actions.
#pragma once

#include "SdlAudio.h"
#include "SdlLoop.h"
#include "SdlRender.h"
#include "SdlSystem.h"
