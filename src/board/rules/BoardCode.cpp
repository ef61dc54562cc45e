// Board codes: the compact binary form of a board, its checksum and its URL-safe text.
#include "src/board/rules/BoardCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace boardcode {

namespace {

// Turns a SharedBoard into a short text and back. Encode has BoardProblem vet the board, writes
// header, optional fields and bit-packed tables, appends a CRC-32 and hands the bytes to
// Base64Url. Decode reads the same layout, refuses at the first thing that does not fit, and ends
// by encoding its result again and comparing the texts. Both directions, ExpectedSize and
// LongestCode share the layout constants here, so a change to the layout has to reach all four.
// The CRC table is the only state that outlives a call.
constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kStarBytes = 12;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::uint8_t kKindMask = 0x03;
constexpr std::uint8_t kHasStars = 0x04;
constexpr std::uint8_t kHasStart = 0x08;
constexpr std::uint8_t kKnownFlags = kKindMask | kHasStars | kHasStart;

// A character's position is its six-bit value, and both directions rely on it, so reordering would
// change every code.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Bits enough for every value from 0 to largest.
int BitsFor(int largest) {
  // Starts at 1, so even a largest value of 0 takes one bit and width 0 stays free to mean "no
  // table". For 7 the loop passes 2 and 4 and stops at 8, giving 3 bits.
  int bits = 1;
  while ((1 << bits) <= largest) ++bits;
  return bits;
}

int Largest(const std::vector<std::vector<int>>& table) {
  int largest = 0;
  for (const auto& row : table)
    for (int v : row) largest = std::max(largest, v);
  return largest;
}

std::size_t PackedBytes(int rows, int cols, int bits) {
  // Rounds up to whole bytes: 3 x 3 cells of 3 bits are 27 bits, and (27 + 7) / 8 gives 4. A width
  // of 0 gives 0 bytes, so an absent table adds nothing to a size.
  return (std::size_t(rows) * std::size_t(cols) * std::size_t(bits) + 7) / 8;
}

bool HasStars(const SharedBoard& b) {
  return b.star1 != 0 || b.star2 != 0 || b.star3 != 0;
}

// The size the header promises, or 0 when the header itself makes no sense.
std::size_t ExpectedSize(const std::vector<std::uint8_t>& bytes) {
  // Decode calls this before it has checked the checksum, so the result is only what the header
  // claims. Rows, cols and widths are not range-checked here.
  if (bytes.size() < kHeaderBytes) return 0;
  const std::uint8_t flags = bytes[1];
  const int rows = bytes[2], cols = bytes[3];
  const int valueBits = bytes[4] >> 4, startBits = bytes[4] & 0x0f;
  std::size_t size = kHeaderBytes + kChecksumBytes;
  if ((flags & kKindMask) == std::uint8_t(BoardKind::Normal)) size += 1;
  if (flags & kHasStars) size += kStarBytes;
  size += PackedBytes(rows, cols, valueBits) + PackedBytes(rows, cols, startBits);
  return size;
}

// Appends tables to a vector it only refers to, so the vector must outlive the writer. Each Table
// call starts on a fresh byte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Table(const std::vector<std::vector<int>>& table, int bits) {
    // 8 means the last byte has no room, so the first bit pushes a new byte and never touches the
    // header byte before it. With no rows or a width of 0 nothing is pushed. The values 5 and 3 at
    // 3 bits become 101 011 and two padding zeros, 0xAC.
    int used = 8;
    for (const auto& row : table) {
      for (int v : row) {
        for (int b = bits - 1; b >= 0; --b) {
          if (used == 8) {
            out_.push_back(0);
            used = 0;
          }
          if ((v >> b) & 1) out_.back() |= std::uint8_t(0x80 >> used);
          ++used;
        }
      }
    }
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// The mirror of BitWriter. It does no bounds checks: the caller must already know that the bytes
// hold the tables it asks for, as Decode does by comparing the length with ExpectedSize.
class BitReader {
 public:
  BitReader(const std::vector<std::uint8_t>& in, std::size_t at) : in_(in), at_(at) {}
  std::vector<std::vector<int>> Table(int rows, int cols, int bits) {
    std::vector<std::vector<int>> table(std::size_t(rows), std::vector<int>(std::size_t(cols), 0));
    std::size_t bit = 0;
    for (auto& row : table) {
      for (int& v : row) {
        for (int b = 0; b < bits; ++b, ++bit) {
          const std::uint8_t byte = in_[at_ + bit / 8];
          // Takes bits from the high end and shifts them in from the right, so 0xAC at 3 bits
          // gives 101 = 5, then 011 = 3.
          v = (v << 1) | ((byte >> (7 - bit % 8)) & 1);
        }
      }
    }
    // Skips the padding: 6 bits read still move on one whole byte, which is where the writer began
    // the next table.
    at_ += (bit + 7) / 8;
    return table;
  }
  std::size_t at() const { return at_; }

 private:
  const std::vector<std::uint8_t>& in_;
  std::size_t at_;
};

// Copies the bit pattern with memcpy, as reading a float through an integer pointer is undefined.
// The shifts put the low byte first whatever the machine's own byte order.
void PutFloat(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(bits >> (8 * i)));
}

// Any four bytes are accepted, so the result can be infinite or not a number; BoardProblem turns
// those away later.
float GetFloat(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t(in[at + std::size_t(i)]) << (8 * i);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// What is wrong with a table of rows x cols values that must lie in [low, high].
std::string TableProblem(const std::vector<std::vector<int>>& table, const SharedBoard& b, int low,
                         int high, const char* what) {
  // An empty table fails here too, since BoardProblem has already made sure that there is at least
  // one row.
  if (table.size() != std::size_t(b.rows)) return std::string(what) + " do not fill every row";
  for (const auto& row : table) {
    if (row.size() != std::size_t(b.cols)) return std::string(what) + " do not fill every column";
    for (int v : row) {
      if (v < low || v > high)
        return std::string(what) + " hold " + std::to_string(v) + ", outside " +
               std::to_string(low) + ".." + std::to_string(high);
    }
  }
  return {};
}

DecodeResult Refused(CodeError error, std::string detail) {
  DecodeResult result;
  result.error = error;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and kept. Entry i is what eight single-bit steps make of the byte i,
  // so the loop below can take a whole byte at a time.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  // The low byte of the running value, mixed with the data byte, picks the entry. With size 0 the
  // loop is skipped and the two inversions cancel out to 0.
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (std::uint8_t byte : bytes) {
    // Older bits run off the top of the buffer harmlessly: at most 5 are pending before a byte is
    // added, so 13 at most are still needed.
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text.push_back(kAlphabet[(buffer >> bits) & 0x3f]);
    }
  }
  // Fills the last character with zero bits on the right. The single byte 0xFF gives 63, then its
  // two leftover bits as 110000 = 48, so the text is "_w".
  if (bits > 0) text.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3f]);
  return text;
}

std::optional<std::vector<std::uint8_t>> FromBase64Url(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;  // no byte count gives that many characters
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char ch : text) {
    const char* found = std::strchr(kAlphabet, ch);
    // strchr also finds the terminating zero of the alphabet, so without the first test a zero
    // character would pass as the value 64.
    if (ch == '\0' || !found) return std::nullopt;
    buffer = (buffer << 6) | std::uint32_t(found - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(std::uint8_t(buffer >> bits));
    }
  }
  // Leftover bits are dropped: a code cut short reads as cut short. Decode still takes only the
  // text the game writes, whose leftover bits are zero.
  return bytes;
}

std::size_t LongestCode() {
  // The largest picture with star limits and start colours: a Normal board has no limits.
  const std::size_t bytes = kHeaderBytes + kStarBytes + kChecksumBytes +
                            2 * PackedBytes(kCodeMaxSide, kCodeMaxSide, BitsFor(kCodeMaxColour));
  // A side of 16 at 3 bits makes 96 bytes a table, so 5 + 12 + 4 + 192 = 213 bytes, which is 284
  // characters.
  return (bytes * 4 + 2) / 3;
}

std::string BoardProblem(const SharedBoard& b) {
  if (b.rows < 1 || b.cols < 1 || b.rows > kCodeMaxSide || b.cols > kCodeMaxSide)
    return "a board of " + std::to_string(b.rows) + " x " + std::to_string(b.cols) +
           " is outside 1 x 1 to " + std::to_string(kCodeMaxSide) + " x " +
           std::to_string(kCodeMaxSide);
  for (float limit : {b.star1, b.star2, b.star3}) {
    // The finite test is needed beside the sign test because a NaN compares false with everything
    // and would slip past "limit < 0".
    if (!std::isfinite(limit) || limit < 0) return "a star limit is not a time";
  }
  switch (b.kind) {
    case BoardKind::Picture:
      if (b.targetColour != 0) return "a picture board has no single target colour";
      if (auto p = TableProblem(b.cells, b, 1, kCodeMaxColour, "targets"); !p.empty()) return p;
      if (!b.start.empty()) return TableProblem(b.start, b, 1, kCodeMaxColour, "start colours");
      return {};
    case BoardKind::LightOut: {
      if (b.targetColour != 0 || !b.start.empty())
        return "a light-out board starts with every tile in its first state";
      if (auto p = TableProblem(b.cells, b, 0, 1, "tiles"); !p.empty()) return p;
      // Tiles and holes may mix freely, but a table of holes alone is refused.
      if (Largest(b.cells) == 0) return "a light-out board without a tile";
      return {};
    }
    case BoardKind::Normal:
      if (b.rows != b.cols) return "a Normal board is square";
      if (!b.cells.empty()) return "a Normal board has one target colour, not a picture";
      if (HasStars(b)) return "a Normal board has no star limits";
      if (b.targetColour < 1 || b.targetColour > kCodeMaxColour)
        return "target colour " + std::to_string(b.targetColour) + " is outside 1.." +
               std::to_string(kCodeMaxColour);
      if (b.start.empty()) return "a Normal board needs its start colours";
      return TableProblem(b.start, b, 1, kCodeMaxColour, "start colours");
  }
  // Reached only by a kind outside the three named ones, since every case above returns.
  return "an unknown kind of board";
}

std::string Encode(const SharedBoard& b) {
  // Everything below leans on this check: sides up to 16 fit a byte, and colours up to 7 need at
  // most 3 bits, which fit a nibble.
  if (!BoardProblem(b).empty()) return {};
  // The width follows the largest value present, not the largest allowed: a picture with colours 1
  // to 3 takes 2 bits a cell.
  const int valueBits = b.cells.empty() ? 0 : BitsFor(Largest(b.cells));
  const int startBits = b.start.empty() ? 0 : BitsFor(Largest(b.start));
  std::vector<std::uint8_t> bytes;
  bytes.push_back(std::uint8_t(kCodeVersion));
  bytes.push_back(std::uint8_t(std::uint8_t(b.kind) | (HasStars(b) ? kHasStars : 0) |
                               (b.start.empty() ? 0 : kHasStart)));
  bytes.push_back(std::uint8_t(b.rows));
  bytes.push_back(std::uint8_t(b.cols));
  bytes.push_back(std::uint8_t((valueBits << 4) | startBits));
  if (b.kind == BoardKind::Normal) bytes.push_back(std::uint8_t(b.targetColour));
  if (HasStars(b)) {
    for (float limit : {b.star1, b.star2, b.star3}) PutFloat(bytes, limit);
  }
  BitWriter writer(bytes);
  writer.Table(b.cells, valueBits);
  writer.Table(b.start, startBits);
  // Must come after the last table, since it covers every byte written so far.
  const std::uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(crc >> (8 * i)));
  return Base64Url(bytes);
}

DecodeResult Decode(std::string_view code) {
  if (code.empty()) return Refused(CodeError::Empty, "no code");
  // Bounds the work on pasted text before any of it is decoded.
  if (code.size() > LongestCode())
    return Refused(CodeError::TooLong, std::to_string(code.size()) + " characters, more than " +
                                           std::to_string(LongestCode()) + " any board needs");
  std::optional<std::vector<std::uint8_t>> decoded = FromBase64Url(code);
  if (!decoded) return Refused(CodeError::NotACode, "not URL-safe base64");
  const std::vector<std::uint8_t>& bytes = *decoded;
  // At least nine bytes are needed for the header reads and for the subtraction that gives body,
  // which would otherwise wrap around.
  if (bytes.size() < kHeaderBytes + kChecksumBytes)
    return Refused(CodeError::Truncated,
                   std::to_string(bytes.size()) + " bytes, too few for any board");
  const std::size_t expected = ExpectedSize(bytes);
  const std::size_t body = bytes.size() - kChecksumBytes;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= std::uint32_t(bytes[body + std::size_t(i)]) << (8 * i);
  // Checked before the version, so that a damaged version byte is reported as damage and not as a
  // newer game.
  if (stored != Crc32(bytes.data(), body)) {
    // Fewer bytes than the header asks for: the end of the code was lost.
    if (bytes.size() < expected)
      return Refused(CodeError::Truncated,
                     std::to_string(bytes.size()) + " bytes of " + std::to_string(expected));
    return Refused(CodeError::Checksum, "checksum differs");
  }
  // Comes before the flags and the length, because another version may give those bytes another
  // meaning.
  if (bytes[0] != kCodeVersion)
    return Refused(CodeError::UnknownVersion, "form version " + std::to_string(bytes[0]));
  const std::uint8_t flags = bytes[1];
  if (flags & ~kKnownFlags) return Refused(CodeError::BadBoard, "unknown flags");
  // From here on the length matches the header exactly, which keeps the unchecked reads of
  // GetFloat and BitReader inside the bytes.
  if (bytes.size() != expected)
    return Refused(CodeError::BadBoard, "its length is not the one its header gives");
  SharedBoard b;
  b.kind = BoardKind(flags & kKindMask);
  // Two bits can also hold 3, which names no kind.
  if (b.kind != BoardKind::Picture && b.kind != BoardKind::LightOut && b.kind != BoardKind::Normal)
    return Refused(CodeError::BadBoard, "an unknown kind of board");
  b.rows = bytes[2];
  b.cols = bytes[3];
  // Header bytes go up to 255, so the sides are checked before tables of that size are built.
  // BoardProblem tests the size first, so its text names the sides even though b is only partly
  // filled.
  if (b.rows < 1 || b.cols < 1 || b.rows > kCodeMaxSide || b.cols > kCodeMaxSide)
    return Refused(CodeError::BadBoard, BoardProblem(b));
  const int valueBits = bytes[4] >> 4, startBits = bytes[4] & 0x0f;
  // The last test refuses a start width without its flag and a flag without a width. A width of 4
  // passes here but fails the comparison at the end, since Encode never uses more than 3.
  if (valueBits > 4 || startBits > 4 || (startBits == 0) == bool(flags & kHasStart))
    return Refused(CodeError::BadBoard, "cell widths do not fit the board");
  std::size_t at = kHeaderBytes;
  if (b.kind == BoardKind::Normal) b.targetColour = bytes[at++];
  if (flags & kHasStars) {
    b.star1 = GetFloat(bytes, at);
    b.star2 = GetFloat(bytes, at + 4);
    b.star3 = GetFloat(bytes, at + 8);
    at += kStarBytes;
  }
  BitReader reader(bytes, at);
  // A width of 0 leaves cells empty, which BoardProblem accepts only for a Normal board.
  if (valueBits > 0) b.cells = reader.Table(b.rows, b.cols, valueBits);
  if (startBits > 0) b.start = reader.Table(b.rows, b.cols, startBits);
  if (std::string problem = BoardProblem(b); !problem.empty())
    return Refused(CodeError::BadBoard, problem);
  // One board, one code: anything written another way (wider cells, stray padding bits) is not a
  // code this game made.
  if (Encode(b) != code) return Refused(CodeError::BadBoard, "not in the form the game writes");
  DecodeResult result;
  result.board = std::move(b);
  return result;
}

const char* ErrorName(CodeError error) {
  switch (error) {
    case CodeError::None:
      return "none";
    case CodeError::Empty:
      return "empty";
    case CodeError::TooLong:
      return "too long";
    case CodeError::NotACode:
      return "not a code";
    case CodeError::Truncated:
      return "truncated";
    case CodeError::Checksum:
      return "checksum";
    case CodeError::UnknownVersion:
      return "unknown version";
    case CodeError::BadBoard:
      return "not a board";
  }
  // Only a value outside the enum gets here. Every return is a string literal, so callers may keep
  // the pointer.
  return "unknown";
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view StripLink(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Takes the last marker, so whatever stands before it is dropped; 6 is the marker's length.
  if (std::size_t at = text.rfind("#play="); at != std::string_view::npos)
    return text.substr(at + 6);
  // The longer prefix must be tried first: the shorter one matches the same text and would leave
  // "//" in front of the code.
  for (std::string_view scheme : {"quiltra://", "quiltra:"}) {
    if (text.substr(0, scheme.size()) == scheme) return text.substr(scheme.size());
  }
  return text;
}

}  // namespace boardcode
