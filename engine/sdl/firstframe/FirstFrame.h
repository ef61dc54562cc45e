// The window's first-frame shortcuts, in one place and behind one switch. Each is kept because a
// side-by-side run (bench/launch/sidebyside.sh) showed it saves at least a tenth of a start's time
// to the first drawing:
// - the first screen's pictures, decoded in the build and linked into the program (PackedPictures),
//   stand in for their files while each file is byte for byte the one it was packed from;
// - a language's face is first looked for where the common font packages install it, so that
//   fontconfig (whose start reads every configuration file and font list) is not started.
// QUILTRA_FIRST_FRAME=off turns the whole layer off, so that a drawing or start-up fault can be
// bisected: pictures are decoded from their files, faces asked of fontconfig, and sound starts
// before the first frame instead of after it (src/main.cpp).
#pragma once

#include <string>
#include <string_view>

#include "engine/sdl/firstframe/PackedPictures.h"
#include "engine/sdl/text/Faces.h"

namespace engine::firstframe {

// False when QUILTRA_FIRST_FRAME is "off" (read at each call; any other value than "on" or "off"
// is logged once and read as on).
bool Enabled();

// The picture packed for `file`, when the layer is on and the file is still the one it was packed
// from; null otherwise (the file is decoded).
const PackedPicture* Picture(const PackedPictures& packed, const std::string& file);

// The face for a language from where the font packages install it, checked by its family, style
// and coverage; an empty FaceInfo when the layer is off or the face is not there (fontconfig is
// asked). Needs SDL_ttf started.
FaceInfo UsualFace(std::string_view language, bool bold);

}  // namespace engine::firstframe
