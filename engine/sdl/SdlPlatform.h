// The SDL2 backend's front door: drawing, sound, the frame loop and system actions.
#pragma once

#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlLoop.h"
#include "engine/sdl/SdlRender.h"
#include "engine/sdl/SdlSystem.h"
