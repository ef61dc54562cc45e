// Build helper: decodes the first screen's pictures with the game's own PNG reader and writes
// their pixels (each on pages of its own) and a source file that links them into the program.
//
//   pack_pictures RESOURCES PIXELS_OUT SOURCE_OUT NAME...   (NAME: a path under RESOURCES)
#include <SDL2/SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/PngFile.h"
#include "engine/sdl/firstframe/PackedPictures.h"

namespace {

// Decodes the named PNG files in turn, gathers their raw rows in one pixel buffer, and writes that
// buffer and a generated C++ source. Pack() appends one picture and fills its Packed record, whose
// offset points into the shared buffer. Source() then turns the records into a table whose
// addresses are offsets from the embedded pixels. Both outputs are written only after every
// picture has decoded, so the records and the buffer agree.
constexpr size_t kPage = 4096;

struct Packed {
  std::string name;
  size_t fileSize = 0;
  uint64_t fileHash = 0;
  int width = 0;
  int height = 0;
  size_t offset = 0;
};

bool ReadFile(const std::string& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Appends a picture's rows to the pixels, from the start of a page.
bool Pack(const std::string& root, const std::string& name, std::vector<unsigned char>& pixels,
          Packed& out) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(root + "/" + name, bytes)) {
    std::fprintf(stderr, "pack_pictures: %s/%s cannot be read\n", root.c_str(), name.c_str());
    return false;
  }
  std::string error;
  SDL_Surface* surface = engine::DecodePng(bytes.data(), bytes.size(), error);
  if (!surface) {
    std::fprintf(stderr, "pack_pictures: %s: %s\n", name.c_str(), error.c_str());
    return false;
  }
  // The offset is the buffer's size rounded up to a whole page: 5000 bytes give 9095 / 4096 = 2
  // pages, so 8192, while a size of exactly 8192 stays 8192. It must be taken before the resize
  // below.
  out = {name,       bytes.size(), engine::PictureFileHash(bytes.data(), bytes.size()),
         surface->w, surface->h,   (pixels.size() + kPage - 1) / kPage * kPage};
  size_t row = size_t(surface->w) * 4;
  pixels.resize(out.offset + row * size_t(surface->h));
  for (int y = 0; y < surface->h; ++y) {
    // Rows are copied one by one because the surface's pitch may be longer than width * 4; the
    // packed rows carry no padding.
    const auto* from = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    std::copy(from, from + row, pixels.begin() + std::ptrdiff_t(out.offset + row * size_t(y)));
  }
  SDL_FreeSurface(surface);
  return true;
}

std::string Source(const std::string& pixelsFile, const std::vector<Packed>& packed) {
  std::ostringstream s;
  s << "// Made by cmake/pack_pictures.cpp from cmake/first-pictures.txt when the game was built.\n"
       "#include \"engine/sdl/firstframe/PackedPictures.h\"\n\n"
       "extern \"C\" const unsigned char quiltra_packed_pixels[];\n"
       "asm(\".section .rodata\\n\"\n"
       "    \".balign "
    << kPage
    << "\\n\"\n"
       "    \".globl quiltra_packed_pixels\\n\"\n"
       "    \".hidden quiltra_packed_pixels\\n\"\n"
       "    \"quiltra_packed_pixels:\\n\"\n"
       "    \".incbin \\\""
    << pixelsFile
    << "\\\"\\n\"\n"
       "    \".previous\\n\");\n\n"
       "namespace {\n\n"
       "const engine::PackedPicture kPictures[] = {\n";
  for (const Packed& p : packed) {
    // std::hex stays set on the stream, so std::dec has to come back before the width, height and
    // offset are written.
    s << "    {\"" << p.name << "\", " << p.fileSize << "u, 0x" << std::hex << p.fileHash
      << std::dec << "ull, " << p.width << ", " << p.height << ", quiltra_packed_pixels + "
      << p.offset << "},\n";
  }
  s << "};\n\n"
       "}  // namespace\n\n"
       "engine::PackedPictures engine::FirstScreenPictures() {\n"
       "  return {kPictures, sizeof kPictures / sizeof kPictures[0], true};\n"
       "}\n";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  // The program's name, three paths and at least one picture make five.
  if (argc < 5) {
    std::fprintf(stderr, "usage: pack_pictures RESOURCES PIXELS_OUT SOURCE_OUT NAME...\n");
    return 2;
  }
  std::string root = argv[1], pixelsFile = argv[2], sourceFile = argv[3];
  std::vector<unsigned char> pixels;
  std::vector<Packed> packed;
  for (int i = 4; i < argc; ++i) {
    Packed p;
    // A picture that fails ends the run here, before either output file is opened.
    if (!Pack(root, argv[i], pixels, p)) return 1;
    packed.push_back(p);
  }
  // Zeros fill the last page, so no other data linked behind the pixels shares it.
  pixels.resize((pixels.size() + kPage - 1) / kPage * kPage);
  std::ofstream(pixelsFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
  std::string source = Source(pixelsFile, packed);
  std::ofstream(sourceFile) << source;
  return 0;
}
