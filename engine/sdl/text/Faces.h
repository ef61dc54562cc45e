// Faces per language: asked of fontconfig and checked for coverage (the browser build's faces
// travel with its page).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// One face of one font file (a .ttc collection holds several).
struct FaceInfo {
  std::string file;
  int index = 0;
  std::string family;
  bool bold = false;    // the file itself is bold (else bold is synthesised)
  bool covers = false;  // has every probe character of its language
  bool Found() const { return !file.empty(); }
};

// The face for a language code ("en", "ru", "vi", "zh-CHS", ...), asked of fontconfig and checked
// for coverage. An empty FaceInfo when fontconfig has nothing at all.
FaceInfo FindFace(std::string_view language, bool bold);

#ifndef __EMSCRIPTEN__
// What a language's face must be: its family, fontconfig's name of the language, and characters
// it must have (one face serves every language but Chinese, so it covers all their scripts).
struct WantedFace {
  const char* family;
  const char* fcLang;
  std::u32string probes;
};
WantedFace WantedFaceFor(std::string_view language);
#endif

}  // namespace engine
