// The first frame's rendered texts, kept in a file of the data folder so that the next start draws
// them without opening a face, shaping or fitting a single text (the costliest step of a returning
// player's first frame). The file says what drew them: the program, the text libraries' versions
// and the faces, each with its file's stamp; a start whose drawing would differ in any of these
// draws its texts anew and keeps those.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A face as it was found for a language and weight ("en/bold"), with its file's stamp.
struct KeptFace {
  std::string key;
  std::string file;
  int index = 0;
  long long stamp = 0;
  bool operator==(const KeptFace&) const = default;
};

// One rendered text: ARGB8888 rows without padding. A text drawn in one colour throughout (as
// nearly all are) is kept as its coverage alone and takes `rgb` back when read.
struct KeptText {
  std::string key;  // the request as the text cache names it
  int width = 0;
  int height = 0;
  int px = 0;  // the size it was fitted to
  std::vector<uint32_t> pixels;
};

struct KeptTexts {
  std::string drawnBy;  // the program and the text libraries, in one line
  std::vector<KeptFace> faces;
  std::vector<KeptText> texts;

  // The file's contents, or none when it is missing; a damaged or cut file gives none and the
  // reason in `error`.
  static std::optional<KeptTexts> Read(const std::string& file, std::string& error);
  // Written whole under a temporary name, then renamed over the file: a start that stops half way
  // leaves the old file or none, never half of one. A text the file cannot hold (empty, or over
  // 4096 pixels a side) is left out: it is drawn anew at each start.
  bool Write(const std::string& file) const;
};

// What draws texts in this process: the program file (its size and modification time, so a new
// build draws anew) and the SDL_ttf, FreeType and HarfBuzz versions.
std::string TextDrawingIdentity();

}  // namespace engine
