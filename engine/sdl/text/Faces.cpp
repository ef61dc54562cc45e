// Faces from fontconfig, checked for the characters of their language.
#include "engine/sdl/text/Faces.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

WantedFace WantedFaceFor(std::string_view code) {
  std::string lower = Lower(code);
  if (lower.rfind("zh", 0) == 0) {
    bool traditional =
        lower.find("cht") != std::string::npos || lower.find("hant") != std::string::npos ||
        lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos;
    // The simplified face is checked with characters that exist only in simplified form.
    if (traditional) return {"Noto Sans CJK TC", "zh-tw", U"A0\u4E2D\u570B"};
    return {"Noto Sans CJK SC", "zh-cn", U"A0\u4E2D\u56FD\u8FD9"};
  }
  // One face serves every other language, so it must cover all their scripts.
  return {"Noto Sans", "en", U"A0\u00E9\u0416\u1EC7\u01B0"};
}

namespace {

FcCharSet* ProbeSet(const std::u32string& probes) {
  FcCharSet* set = FcCharSetCreate();
  for (char32_t c : probes) FcCharSetAddChar(set, FcChar32(c));
  return set;
}

FaceInfo Match(FcPattern* pattern, const std::u32string& probes) {
  FaceInfo info;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (!match) return info;
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
    info.file = reinterpret_cast<const char*>(value);
  }
  if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) {
    info.family = reinterpret_cast<const char*>(value);
  }
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) info.index = index;
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
    info.bold = weight >= FC_WEIGHT_DEMIBOLD;
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
    info.covers = std::all_of(probes.begin(), probes.end(),
                              [&](char32_t c) { return FcCharSetHasChar(charset, FcChar32(c)); });
  }
  FcPatternDestroy(match);
  return info;
}

FcPattern* BasePattern(const WantedFace& want, bool bold) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(want.fcLang));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  return p;
}

}  // namespace

FaceInfo FindFace(std::string_view language, bool bold) {
  if (!FcInit()) {
    Log::Error("fontconfig could not be initialised: no text");
    return {};
  }
  WantedFace want = WantedFaceFor(language);
  FcPattern* named = BasePattern(want, bold);
  FcPatternAddString(named, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
  FaceInfo face = Match(named, want.probes);
  FcPatternDestroy(named);
  if (face.covers) return face;

  // fontconfig always answers with something; a missing font package gives a face that draws
  // boxes. Ask instead for any face with the characters.
  FcPattern* covering = BasePattern(want, bold);
  FcCharSet* probes = ProbeSet(want.probes);
  FcPatternAddCharSet(covering, FC_CHARSET, probes);
  FcCharSetDestroy(probes);
  FaceInfo other = Match(covering, want.probes);
  FcPatternDestroy(covering);
  std::string lang(language);
  if (other.covers) {
    Log::Warning("font \"" + std::string(want.family) + "\" not found for " + lang + ": using \"" +
                 other.family + "\"");
    return other;
  }
  Log::Error("no installed font covers the characters of " + lang + ": text may show boxes (\"" +
             face.family + "\")");
  return face.Found() ? face : other;
}

}  // namespace engine

#else  // __EMSCRIPTEN__
// No fontconfig in a page: the faces travel with it under /Fonts (scripts/web cuts them down to the
// characters the game shows).
#include <cctype>
#include <string>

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

}  // namespace engine
#endif  // __EMSCRIPTEN__
