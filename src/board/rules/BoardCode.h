// Board codes: a short text that carries one playable board from one player to another (a picture
// level, a light-out level, a level saved in the editor, the start of a Normal board).
//
// A code is the URL-safe base64 form (RFC 4648 section 5, no padding) of a compact binary form:
//   byte 0      form version (kCodeVersion)
//   byte 1      kind (bits 0-1), star limits present (bit 2), start colours present (bit 3)
//   byte 2, 3   rows, cols
//   byte 4      bits per cell value (high nibble), bits per start colour (low nibble; 0 = none)
//   byte 5      Normal boards only: the target colour
//   12 bytes    when flagged: the three star limits, IEEE 754 single precision, little endian
//   cells       rows x cols values, top row first, packed from the high bit down, padded to a byte
//   start       when flagged: rows x cols start colours, packed the same way
//   4 bytes     CRC-32 (ISO-HDLC, as zlib computes it) of everything before, little endian
// Every version keeps the last four bytes as the checksum, so a damaged code is told from a code
// of a newer game. The same board always gives the same code, so a code can name its board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardcode {

inline constexpr int kCodeVersion = 1;
// The largest side a code carries: past what the editor and the level lists offer, far below what
// would make a code too long to pass around.
inline constexpr int kCodeMaxSide = 16;
// Picture and Normal colours: the game's colour table has eight entries, and tiles take 1 to 7.
inline constexpr int kCodeMaxColour = 7;

enum class BoardKind : std::uint8_t {
  Picture = 0,   // a colour-flip picture level: a target colour for every tile
  LightOut = 1,  // a light-out level: 1 a tile, 0 a hole
  Normal = 2,    // a Normal board: one target colour, and the start colours that make it
};

struct SharedBoard {
  BoardKind kind = BoardKind::Picture;
  int rows = 0;
  int cols = 0;
  // rows x cols, top row first as a level file has it: picture targets (1..kCodeMaxColour) or
  // light-out tiles (1) and holes (0). Normal boards leave it empty.
  std::vector<std::vector<int>> cells;
  // Star limits in seconds, as a level file gives them; all 0 when the board has none.
  float star1 = 0, star2 = 0, star3 = 0;
  // Normal boards: the colour every tile must reach.
  int targetColour = 0;
  // rows x cols start colours (1..kCodeMaxColour), top row first; empty when the board starts at
  // random (picture levels) or all in the first state (light out). A Normal board always has them.
  std::vector<std::vector<int>> start;

  bool operator==(const SharedBoard&) const = default;
};

enum class CodeError {
  None,
  Empty,           // no text at all
  TooLong,         // longer than any board the game plays could need
  NotACode,        // a character outside the URL-safe alphabet, or a length base64 never gives
  Truncated,       // shorter than its own header says
  Checksum,        // the checksum does not match: a character changed or lost
  UnknownVersion,  // made by a newer game, in a form this one does not know
  BadBoard,        // well formed but not a board the game can play
};

struct DecodeResult {
  std::optional<SharedBoard> board;
  CodeError error = CodeError::None;
  std::string detail;  // what is wrong, for the log; empty when the code was read
};

// The longest code text any board the game plays can give; a longer text is refused unread.
std::size_t LongestCode();

// Why a board cannot be written as a code (an empty text when it can).
std::string BoardProblem(const SharedBoard& board);
// The code of a board, or an empty text when BoardProblem names something.
std::string Encode(const SharedBoard& board);
// The board a code holds. Never throws; a refused code says why.
DecodeResult Decode(std::string_view code);
// A short name of an error for log lines ("checksum", "unknown version").
const char* ErrorName(CodeError error);

// The board's code with any address around it taken off: "quiltra:CODE", ".../#play=CODE" and a
// bare code all give CODE.
std::string_view StripLink(std::string_view text);

// The building blocks: the tests make codes with a sound checksum around a broken board with them.
std::string Base64Url(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> FromBase64Url(std::string_view text);
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace boardcode
