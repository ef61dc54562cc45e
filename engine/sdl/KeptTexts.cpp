// The kept texts' file: little-endian, each part counted before it, every count checked against
// what is left of the file before anything is made of it.
#include "engine/sdl/KeptTexts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/FileBytes.h"

namespace engine {
namespace {

// Saves rendered texts to a file and takes them back. Writer appends fields to one string, and
// Reader walks such a string with a cursor that only Take moves. KeptTexts::Write and
// KeptTexts::Read must go through the fields in the same order, since nothing in the file marks
// where one begins. Read gives a result only when the whole file parses to its last byte, so Write
// leaves out the texts that ReadText would refuse. TextDrawingIdentity separately describes the
// running program and its text libraries in one line.
constexpr char kMagic[4] = {'Q', 'T', 'X', 'T'};
// Read refuses any other number, so a change to the order or width of the fields needs a new one;
// otherwise older files would be parsed by the new layout.
constexpr uint32_t kFormat = 1;
constexpr uint32_t kMostTexts = 4096;
constexpr uint32_t kLongestString = 1u << 16;
constexpr int kLargestSide = 4096;
constexpr uintmax_t kLargestFile = 64u << 20;
// How a text's pixels are kept.
constexpr uint8_t kCoverage = 1;  // one byte a pixel and the colour once
constexpr uint8_t kArgb = 4;      // four bytes a pixel

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(char(v)); }
  void U32(uint32_t v) {
    // Shifting gives the same bytes on any machine: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void I64(long long v) {
    for (int i = 0; i < 8; ++i) U8(uint8_t(uint64_t(v) >> (8 * i)));
  }
  void String(const std::string& s) {
    U32(uint32_t(s.size()));
    out_ += s;
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Take(size_t n) {
    // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + n could with a huge
    // n. A refusal leaves the cursor where it was.
    if (bytes_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  bool U8(uint8_t& v) {
    if (!Take(1)) return false;
    v = uint8_t(bytes_[at_ - 1]);
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Take(4)) return false;
    v = 0;
    // Take has already moved the cursor, so the field starts at at_ - 4. The cast to uint8_t comes
    // first because char may be signed: 0xFF would widen to 0xFFFFFFFF and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes_[at_ - 4 + size_t(i)])) << (8 * i);
    return true;
  }
  bool I32(int& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = int(int32_t(u));
    return true;
  }
  bool I64(long long& v) {
    if (!Take(8)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(uint8_t(bytes_[at_ - 8 + size_t(i)])) << (8 * i);
    v = (long long)u;
    return true;
  }
  bool String(std::string& s) {
    uint32_t n = 0;
    if (!U32(n) || n > kLongestString || !Take(n)) return false;
    s.assign(bytes_, at_ - n, n);
    return true;
  }
  // The next n bytes, unread; null when fewer are left.
  const unsigned char* Bytes(size_t n) {
    if (!Take(n)) return nullptr;
    return reinterpret_cast<const unsigned char*>(bytes_.data()) + (at_ - n);
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Only a reference: the string must outlive the Reader and stay unchanged while pointers from
  // Bytes are in use.
  const std::string& bytes_;
  size_t at_ = 0;
};

// A text the reader takes back: one that is not would make the whole file refused at every start.
bool Readable(const KeptText& t) {
  // The sides are tested before they are multiplied, as a negative one would turn into a huge
  // size_t. The pixel count has to match because the file does not store it: ReadText works it out
  // from the sides.
  return t.width >= 1 && t.height >= 1 && t.width <= kLargestSide && t.height <= kLargestSide &&
         t.key.size() <= kLongestString && t.pixels.size() == size_t(t.width) * size_t(t.height);
}

// Alpha is ignored, so 0xFF102030 and 0x40102030 are one colour. An empty list also gives true,
// and WriteText then calls front(); it relies on Readable having required at least one pixel.
bool OneColour(const std::vector<uint32_t>& pixels) {
  for (uint32_t p : pixels) {
    if ((p & 0xFFFFFF) != (pixels.front() & 0xFFFFFF)) return false;
  }
  return true;
}

void WriteText(Writer& w, const KeptText& t) {
  w.String(t.key);
  w.U32(uint32_t(t.width));
  w.U32(uint32_t(t.height));
  w.U32(uint32_t(t.px));
  // A 100 x 20 text in one colour takes 4 + 2000 bytes after its kind byte, instead of 8000.
  if (OneColour(t.pixels)) {
    w.U8(kCoverage);
    w.U32(t.pixels.front() & 0xFFFFFF);
    for (uint32_t p : t.pixels) w.U8(uint8_t(p >> 24));
  } else {
    w.U8(kArgb);
    for (uint32_t p : t.pixels) w.U32(p);
  }
}

bool ReadText(Reader& r, KeptText& t, std::string& error) {
  uint8_t kind = 0;
  if (!r.String(t.key) || !r.I32(t.width) || !r.I32(t.height) || !r.I32(t.px) || !r.U8(kind)) {
    error = "cut short in a text";
    return false;
  }
  if (t.width < 1 || t.height < 1 || t.width > kLargestSide || t.height > kLargestSide) {
    error = "a text of " + std::to_string(t.width) + " x " + std::to_string(t.height) + " pixels";
    return false;
  }
  // With both sides within 1 to 4096 the count is at most 16,777,216, so four bytes for each pixel
  // still fit a 32-bit size_t.
  const size_t count = size_t(t.width) * size_t(t.height);
  if (kind == kCoverage) {
    uint32_t rgb = 0;
    const unsigned char* alpha = r.U32(rgb) ? r.Bytes(count) : nullptr;
    if (!alpha) {
      error = "cut short in a text's pixels";
      return false;
    }
    t.pixels.resize(count);
    // Coverage 0x80 with the colour 0x102030 becomes 0x80102030. The mask keeps a stray top byte
    // in the file out of the alpha.
    for (size_t i = 0; i < count; ++i) t.pixels[i] = uint32_t(alpha[i]) << 24 | (rgb & 0xFFFFFF);
    return true;
  }
  if (kind == kArgb) {
    const unsigned char* bytes = r.Bytes(count * 4);
    if (!bytes) {
      error = "cut short in a text's pixels";
      return false;
    }
    t.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const unsigned char* p = bytes + i * 4;
      t.pixels[i] =
          uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return true;
  }
  error = "a text's pixels are of an unknown kind " + std::to_string(kind);
  return false;
}

}  // namespace

std::optional<KeptTexts> KeptTexts::Read(const std::string& file, std::string& error) {
  error.clear();
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  // `error` stays empty here, while every later refusal fills it; that is how a caller tells the
  // two apart.
  if (ec) return std::nullopt;  // none kept yet
  if (size > kLargestFile) {
    error = "larger than any kept texts (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  // No more than the size found: a file that grew since is read as far as that (and refused).
  std::string bytes;
  if (!ReadFileBytes(file, size, bytes)) {
    error = "could not be read";
    return std::nullopt;
  }
  Reader r(bytes);
  const unsigned char* magic = r.Bytes(sizeof kMagic);
  uint32_t format = 0;
  if (!magic || !std::equal(kMagic, kMagic + sizeof kMagic, magic) || !r.U32(format)) {
    error = "not a kept texts file";
    return std::nullopt;
  }
  if (format != kFormat) {
    error = "of another format (" + std::to_string(format) + ")";
    return std::nullopt;
  }
  KeptTexts kept;
  uint32_t faces = 0;
  if (!r.String(kept.drawnBy) || !r.U32(faces) || faces > kMostTexts) {
    error = "damaged in its header";
    return std::nullopt;
  }
  kept.faces.resize(faces);
  for (KeptFace& f : kept.faces) {
    if (!r.String(f.key) || !r.String(f.file) || !r.I32(f.index) || !r.I64(f.stamp)) {
      error = "cut short in its faces";
      return std::nullopt;
    }
  }
  uint32_t texts = 0;
  if (!r.U32(texts) || texts > kMostTexts) {
    error = "damaged in its count of texts";
    return std::nullopt;
  }
  kept.texts.resize(texts);
  for (KeptText& t : kept.texts) {
    if (!ReadText(r, t, error)) return std::nullopt;
  }
  if (!r.AtEnd()) {
    error = "longer than its texts";
    return std::nullopt;
  }
  return kept;
}

bool KeptTexts::Write(const std::string& file) const {
  Writer w;
  for (char c : kMagic) w.U8(uint8_t(c));
  w.U32(kFormat);
  w.String(drawnBy);
  w.U32(uint32_t(faces.size()));
  for (const KeptFace& f : faces) {
    w.String(f.key);
    w.String(f.file);
    w.U32(uint32_t(f.index));
    w.I64(f.stamp);
  }
  // The count stands before the texts, so they are counted first, with the same test as the loop
  // below. If the two disagreed, Read would refuse the file as cut short or too long.
  const auto readable = std::count_if(texts.begin(), texts.end(), Readable);
  w.U32(uint32_t(std::min<std::ptrdiff_t>(readable, kMostTexts)));
  uint32_t written = 0;
  for (const KeptText& t : texts) {
    // `written` goes up only for readable texts, so the others use up no places. Of 5000 texts
    // with 4990 readable, the first 4096 readable ones are written and the count says 4096.
    if (Readable(t) && written++ < kMostTexts) WriteText(w, t);
  }
  return WriteFileBytes(file, w.bytes());
}

std::string TextDrawingIdentity() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  // If the program file was deleted or replaced while running, the link names a path that does not
  // exist, so file_size fails and the result is empty.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const uintmax_t size = std::filesystem::file_size(program, ec);
  if (ec) return "";
  const auto when = std::filesystem::last_write_time(program, ec);
  if (ec) return "";
  std::string id = program.string() + " " + std::to_string(size) + " " +
                   std::to_string((long long)when.time_since_epoch().count());
  // The version of the library in use, not of the headers compiled against: a library updated
  // without rebuilding the program still changes the line.
  const SDL_version* ttf = TTF_Linked_Version();
  int major = 0, minor = 0, patch = 0;
  id += " SDL_ttf " + std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." +
        std::to_string(ttf->patch);
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  id += " FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." +
        std::to_string(patch);
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  id += " HarfBuzz " + std::to_string(major) + "." + std::to_string(minor) + "." +
        std::to_string(patch);
  return id;
#else
  return "";  // no way to tell one build from the next: nothing is kept
#endif
}

}  // namespace engine
