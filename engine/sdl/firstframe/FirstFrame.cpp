// The first-frame shortcuts and their switch.
#include "engine/sdl/firstframe/FirstFrame.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine::firstframe {

// Both shortcuts ask Enabled() first and answer null or an empty FaceInfo when they cannot confirm
// their result, which leaves the caller on the slower path. Picture checks the file on disk
// against the size and hash stored with the packed copy. UsualFace opens the candidate files
// through SDL_ttf and accepts a face only by what the font itself reports. The one state kept
// between calls is the flag that limits the warning to one.
bool Enabled() {
  const char* value = std::getenv("QUILTRA_FIRST_FRAME");
  if (!value || !*value) return true;
  const std::string_view v(value);
  if (v == "off") return false;
  static bool told = false;
  if (v != "on" && !told) {
    told = true;
    Log::Warning("QUILTRA_FIRST_FRAME=" + std::string(v.substr(0, 40)) +
                 " is not known (on, off): the first-frame shortcuts stay on");
  }
  return true;
}

const PackedPicture* Picture(const PackedPictures& pictures, const std::string& file) {
  if (!Enabled()) return nullptr;
  const PackedPicture* packed = pictures.For(file);
  if (!packed) return nullptr;
  size_t size = 0;
  // The file is read whole even though its pixels are packed, so a missing or unreadable file
  // yields null rather than a picture.
  void* bytes = SDL_LoadFile(file.c_str(), &size);
  if (!bytes) return nullptr;
  // The size is compared first, so a file of another length is never hashed.
  bool same = size == packed->fileSize &&
              PictureFileHash(static_cast<const unsigned char*>(bytes), size) == packed->fileHash;
  SDL_free(bytes);
  return same ? packed : nullptr;
}

#ifndef __EMSCRIPTEN__

namespace {

// Where the font packages of common desktops put the faces WantedFaceFor names. A collection (.ttc)
// holds one face per region; the one wanted is found by its family name.
std::vector<std::string> UsualFiles(std::string_view family, bool bold) {
  const std::string weight = bold ? "Bold" : "Regular";
  if (family.find("CJK") != std::string_view::npos) {
    const std::string file = "NotoSansCJK-" + weight + ".ttc";
    return {"/usr/share/fonts/opentype/noto/" + file, "/usr/share/fonts/noto-cjk/" + file};
  }
  const std::string file = "NotoSans-" + weight + ".ttf";
  return {"/usr/share/fonts/truetype/noto/" + file, "/usr/share/fonts/noto/" + file,
          "/usr/share/fonts/google-noto/" + file};
}

}  // namespace

FaceInfo UsualFace(std::string_view language, bool bold) {
  if (!Enabled() || TTF_WasInit() == 0) return {};
  const WantedFace want = WantedFaceFor(language);
  for (const std::string& file : UsualFiles(want.family, bold)) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable path counts as "not a file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    for (int index = 0; index < 16; ++index) {
      TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 16, index);
      if (!font) break;  // past the collection's last face, or not a font at all
      const char* family = TTF_FontFaceFamilyName(font);
      const char* style = TTF_FontFaceStyleName(font);
      // In a collection whose face 0 is another region's, the family differs and the loop tries
      // index 1, and so on.
      bool match = family && style && want.family == std::string_view(family) &&
                   std::string_view(style) == (bold ? "Bold" : "Regular");
      bool covers = match && std::all_of(want.probes.begin(), want.probes.end(), [&](char32_t c) {
                      return TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
                    });
      // The family and style strings belong to the font, so they are compared before it is closed.
      TTF_CloseFont(font);
      if (covers) return {file, index, want.family, bold, true};
      // The right face lacks a probe character: leave this file and try the next path.
      if (match) break;
    }
  }
  return {};
}

#else  // the page's faces are fixed files (text/Faces.cpp)

FaceInfo UsualFace(std::string_view, bool) {
  return {};
}

#endif

}  // namespace engine::firstframe
