// The PNG reader and writer against SDL_image, a second reader: every shipped picture and every
// kind of PNG file gives the same pixels; broken files give a reason and no picture.
#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sdl/SdlFixture.h"

namespace {

namespace fs = std::filesystem;

struct FreeSurface {
  // Lets a unique_ptr own an SDL surface, so that it is freed even when a failed ASSERT leaves the
  // test early.
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// Every pixel as R, G, B, A bytes, whatever the surface's format.
std::vector<uint8_t> Rgba(SDL_Surface* s) {
  std::vector<uint8_t> out;
  if (!s) return out;
  // RGBA32 names the byte order in memory, R first, on little-endian and big-endian machines
  // alike, so the bytes can be compared by index.
  Surface rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return out;
  out.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  // Rows are copied one at a time because a surface's pitch may be larger than width * 4; the
  // result has no padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.data() + size_t(y) * size_t(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
  }
  return out;
}

// Where two pictures first differ, or "" when they are the same.
std::string FirstDifference(SDL_Surface* ours, SDL_Surface* theirs) {
  // A missing picture counts as a difference, so a failed load on either side cannot pass for a
  // match.
  if (!ours || !theirs) return "a picture is missing";
  // Equal sizes also make the two byte arrays line up, which the shared index below relies on.
  if (ours->w != theirs->w || ours->h != theirs->h) return "sizes differ";
  std::vector<uint8_t> a = Rgba(ours), b = Rgba(theirs);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      // There are four bytes to a pixel: with a width of 37, byte 150 is pixel 37, reported as 0,1
      // channel 2.
      size_t pixel = i / 4;
      return "pixel " + std::to_string(pixel % size_t(ours->w)) + "," +
             std::to_string(pixel / size_t(ours->w)) + " channel " + std::to_string(i % 4) + ": " +
             std::to_string(a[i]) + " against " + std::to_string(b[i]);
    }
  }
  return "";
}

TEST(PngFileTest, EveryShippedPictureReadsAsSdlImageReadsIt) {
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILTRA_RESOURCES))) {
    if (entry.path().extension() != ".png") continue;
    std::string file = entry.path().string();
    std::string error;
    Surface ours(engine::ReadPng(file, error));
    Surface theirs(IMG_Load(file.c_str()));
    ASSERT_NE(ours, nullptr) << file << ": " << error;
    // The reader's output format is fixed whatever the file holds; SDL_image may pick another,
    // which is why the pixels are compared after conversion.
    EXPECT_EQ(ours->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888)) << file;
    EXPECT_EQ(FirstDifference(ours.get(), theirs.get()), "") << file;
    ++pictures;
  }
  // Without this floor, a folder with no pictures in it would pass, as the loop would have nothing
  // to compare.
  EXPECT_GT(pictures, 50);
}

// A PNG of a small picture with a gradient, an opaque and a clear corner, written with libpng in
// the given colour type, bit depth and interlacing.
struct Kind {
  const char* name;
  int colorType;
  // Bits per sample, not per pixel; for a palette picture, bits per index.
  int bitDepth;
  bool interlaced;
};

// Builds the file in memory and returns its bytes, or an empty vector when libpng reports an
// error. With headerOnly it stops before the pixel data, so a huge size can be declared without
// allocating any rows.
std::vector<unsigned char> WriteKind(const Kind& kind, int w, int h, bool headerOnly = false) {
  std::vector<unsigned char> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero; the
  // writer is released and the caller gets no bytes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng hands over the file piece by piece, and each piece is appended to the vector passed as
  // its I/O pointer.
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, size_t n) {
        auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.bitDepth, kind.colorType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  int channels = 0;
  std::vector<png_color> palette;
  std::vector<png_byte> clear;
  switch (kind.colorType) {
    case PNG_COLOR_TYPE_GRAY:
      channels = 1;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      channels = 2;
      break;
    case PNG_COLOR_TYPE_RGB:
      channels = 3;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      channels = 4;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      channels = 1;
      // Sixteen colours whose alpha rises in steps of 17, from 0 for the first entry to 15 * 17 =
      // 255 for the last. Both tables must be set before png_write_info, which writes them out.
      for (int i = 0; i < 16; ++i) {
        palette.push_back({png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 5)});
        clear.push_back(png_byte(i * 17));
      }
      png_set_PLTE(png, info, palette.data(), int(palette.size()));
      png_set_tRNS(png, info, clear.data(), int(clear.size()), nullptr);
      break;
  }
  png_write_info(png, info);
  if (headerOnly) {
    png_destroy_write_struct(&png, &info);
    return file;
  }
  int bytesPerSample = kind.bitDepth == 16 ? 2 : 1;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::vector<png_byte>& row = rows[size_t(y)];
    row.assign(size_t(w * channels * bytesPerSample), 0);
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Palette indices stay below 16; the last channel of an alpha type runs from clear to
        // opaque across the picture.
        unsigned value = kind.colorType == PNG_COLOR_TYPE_PALETTE
                             ? unsigned(x + y) % 16
                             : unsigned(x * 37 + y * 11 + c * 71);
        // Multiplying by 257 repeats a byte in both halves, and adding y makes the halves differ,
        // so the way a reader reduces 16 bits to 8 shows. At x 0, y 3, channel 0 the value 33
        // becomes 0x2121 + 3 = 0x2124. PNG stores the high byte first.
        if (kind.bitDepth == 16) {
          unsigned wide = (value * 257u + unsigned(y)) & 0xFFFFu;
          row[size_t((x * channels + c) * 2)] = png_byte(wide >> 8);
          row[size_t((x * channels + c) * 2 + 1)] = png_byte(wide);
        } else {
          // Values above 255 wrap: x 10, y 5, channel 1 gives 370 + 55 + 71 = 496, stored as 240.
          row[size_t(x * channels + c)] = png_byte(value);
        }
      }
    }
  }
  // png_write_image takes the whole picture as row pointers and makes the interlacing passes
  // itself. The rows are complete by now, so the pointers stay valid.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

TEST(PngFileTest, EveryKindOfPngReadsAsSdlImageReadsIt) {
  const Kind kinds[] = {
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
      {"palette with clear entries", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
      {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
      {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false},
  };
  for (const Kind& kind : kinds) {
    // Neither 37 nor 23 is a multiple of 8, so the interlaced picture ends in partly filled 8 x 8
    // blocks.
    std::vector<unsigned char> file = WriteKind(kind, 37, 23);
    ASSERT_FALSE(file.empty()) << kind.name;
    std::string error;
    Surface ours(engine::DecodePng(file.data(), file.size(), error));
    ASSERT_NE(ours, nullptr) << kind.name << ": " << error;
    // The final 1 makes SDL_image close the stream; the stream reads from the vector's memory
    // without owning it.
    Surface theirs(IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1));
    ASSERT_NE(theirs, nullptr) << kind.name << ": " << IMG_GetError();
    EXPECT_EQ(FirstDifference(ours.get(), theirs.get()), "") << kind.name;
  }
}

TEST(PngFileTest, WrittenPicturesReadBackTheSameWithOrWithoutAlpha) {
  sdltest::TempFolder folder("png");
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB24),
                        Uint32(SDL_PIXELFORMAT_ARGB8888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    Surface picture(SDL_CreateRGBSurfaceWithFormat(0, 19, 11, 32, format));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < picture->h; ++y) {
      for (int x = 0; x < picture->w; ++x) {
        // The largest values, 18 * 13, 10 * 23 and 18 * 12 + 10, all fit in a byte. SDL_MapRGBA
        // drops the alpha for RGB24, which then compares as opaque on both sides.
        Uint32 pixel = SDL_MapRGBA(picture->format, Uint8(x * 13), Uint8(y * 23), Uint8(x ^ y),
                                   Uint8(x * 12 + y));
        SDL_Rect dot{x, y, 1, 1};
        // Filling a one-pixel rectangle lets SDL deal with pixels of three or four bytes.
        SDL_FillRect(picture.get(), &dot, pixel);
      }
    }
    std::string error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::EncodePng(picture.get(), bytes, error)) << error;
    // SDL_image checks the encoded bytes independently; the file written below is then read back
    // by the engine's own reader.
    Surface fromMemory(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
    EXPECT_EQ(FirstDifference(fromMemory.get(), picture.get()), "");
    std::string file = folder.File("written.png");
    ASSERT_TRUE(engine::WritePng(picture.get(), file, error)) << error;
    Surface fromFile(engine::ReadPng(file, error));
    EXPECT_EQ(FirstDifference(fromFile.get(), picture.get()), "") << error;
  }
}

// A copy of a real PNG file with one change.
std::vector<unsigned char> Damaged(const std::vector<unsigned char>& good, const std::string& how) {
  std::vector<unsigned char> bad = good;
  if (how == "empty") bad.clear();
  // A PNG signature is 8 bytes long, so nothing of the header chunk is left.
  if (how == "signature only") bad.resize(8);
  if (how == "cut in its data") bad.resize(good.size() / 2);
  if (how == "not a PNG") bad.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0});
  if (how == "data scrambled") {
    // Byte 60 lies past the signature, the 25-byte header chunk and the start of the data chunk,
    // and the last 20 bytes are left alone. The header therefore still reads well and the failure
    // comes while decoding the data.
    for (size_t i = 60; i + 20 < bad.size(); i += 3) bad[i] ^= 0x5A;
  }
  return bad;
}

TEST(PngFileTest, BrokenFilesGiveAReasonAndNoPicture) {
  std::vector<unsigned char> good = WriteKind({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, 64, 64);
  // The damage by offset needs a file long enough for byte 60 to fall within the picture data.
  ASSERT_GT(good.size(), 100u);
  for (const char* how :
       {"empty", "signature only", "cut in its data", "not a PNG", "data scrambled", "too large"}) {
    // "too large": a sound header of 20000 x 20000 pixels, refused before anything is decoded.
    std::vector<unsigned char> bad =
        std::string(how) == "too large"
            ? WriteKind({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, 20000, 20000, true)
            : Damaged(good, how);
    std::string error;
    Surface decoded(engine::DecodePng(bad.data(), bad.size(), error));
    EXPECT_EQ(decoded, nullptr) << how;
    EXPECT_FALSE(error.empty()) << how;
  }
  std::string error;
  // A file that cannot be opened must keep the same contract as broken bytes: a null surface and a
  // reason.
  EXPECT_EQ(engine::ReadPng("/nonexistent/quiltra/picture.png", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
