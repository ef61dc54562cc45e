// The browser build's faces: no fontconfig in a page, so the faces travel with it under /Fonts
// (scripts/web cuts them down to the characters the game shows).
#ifdef __EMSCRIPTEN__
#include <cctype>
#include <string>

#include "engine/log/Log.h"
#include "engine/sdl/SdlText.h"

namespace engine {

FaceInfo FindFace(std::string_view language, bool bold) {
  std::string lower(language);
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  FaceInfo face;
  face.index = 0;
  face.bold = true;
  face.covers = true;
  if (lower.rfind("zh", 0) == 0) {
    face.family = "Noto Sans CJK SC";
    face.file = bold ? "/Fonts/NotoSansCJKsc-Bold.otf" : "/Fonts/NotoSansCJKsc-Regular.otf";
  } else {
    face.family = "Noto Sans";
    face.file = bold ? "/Fonts/NotoSans-Bold.ttf" : "/Fonts/NotoSans-Regular.ttf";
  }
  face.bold = bold;
  return face;
}

FaceInfo FindUsualFace(std::string_view, bool) {
  return {};
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
