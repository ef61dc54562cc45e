// PNG through libpng: read with its row interface into the renderer's pixel order, written with
// its whole-image interface.
#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace engine {
namespace {

// Decodes PNG bytes into 32-bit surfaces and encodes surfaces as PNG. ReadPng loads a whole file
// for DecodePng, which owns libpng's structs and leaves the pixels to DecodeWith; there libpng
// pulls its input through ReadBytes and reports errors through OnError, which jumps back into
// DecodeWith. EncodePng and WritePng share Encode and differ only in the function that does the
// final write. ReadPngSize stands apart and looks at the first 24 bytes only. Returned surfaces
// belong to the caller.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

// Frees what libpng attached to the image on every way out of Encode. It holds a reference, so the
// image must be declared before it.
struct ImageGuard {
  png_image& image;
  ~ImageGuard() { png_image_free(&image); }
};

std::string Reason(const png_image& image, const char* fallback) {
  return image.message[0] ? std::string(image.message) : std::string(fallback);
}

// The surface as 8-bit RGB or RGBA rows, converted when it is in another layout.
SurfacePtr AsRgbRows(SDL_Surface* surface, bool& alpha, std::string& error) {
  alpha = surface->format->Amask != 0;
  Uint32 want = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  // When the layout already fits, the new surface borrows the caller's pixels instead of copying
  // them: the caller's surface must outlive it, and freeing it leaves those pixels alone.
  SDL_Surface* rows = surface->format->format == want ? SDL_CreateRGBSurfaceWithFormatFrom(
                                                            surface->pixels, surface->w, surface->h,
                                                            alpha ? 32 : 24, surface->pitch, want)
                                                      : SDL_ConvertSurfaceFormat(surface, want, 0);
  if (!rows) error = SDL_GetError();
  return SurfacePtr(rows);
}

bool Encode(SDL_Surface* surface, std::string& error,
            const std::function<bool(png_image&, SDL_Surface*)>& write) {
  if (!surface) {
    error = "no picture";
    return false;
  }
  bool alpha = false;
  SurfacePtr rows = AsRgbRows(surface, alpha, error);
  if (!rows) return false;
  png_image image;
  // libpng expects its private pointer to be null and the version to be set before the first write
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(rows->w);
  image.height = png_uint_32(rows->h);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  ImageGuard guard{image};
  if (!write(image, rows.get())) {
    error = Reason(image, "PNG could not be written");
    return false;
  }
  return true;
}

struct Source {
  const unsigned char* bytes;
  size_t size;
  size_t at;
};

struct Failure {
  char message[200];
};

void ReadBytes(png_structp png, png_bytep out, size_t n) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // `at` never passes `size`, so the subtraction cannot wrap. With size 100 and at 96, a request
  // for 8 bytes fails; png_error does not return, so the copy is not reached.
  if (n > source->size - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->bytes + source->at, n);
  source->at += n;
}

// An error handler must not return to libpng, hence the jump. The message is copied first, cut to
// 199 characters, into the Failure that DecodePng holds, which outlives the jump.
void OnError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are about chunks the pixels do not need (an odd colour profile, a damaged comment).
void OnWarning(png_structp, png_const_charp) {}

// Every PNG as 8-bit B, G, R, A: palettes, grey, 16-bit channels and interlacing expanded, 16-bit
// channels cut to their high byte and no gamma applied, as SDL_image reads them. Only plain data
// lives in here: on an error libpng jumps back to the setjmp.
SDL_Surface* DecodeWith(png_structp png, png_infop info, Source& source, Failure& failure) {
  // Both pointers change after setjmp, and without volatile their values after a jump would be
  // indeterminate, so the cleanup could free garbage. They start as null, which both frees accept.
  SDL_Surface* volatile surface = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    SDL_FreeSurface(surface);
    std::free(rows);
    return nullptr;
  }
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  // Checked before the casts to int and before anything is allocated, so a plain return is enough.
  // No libpng error happened, so the message is written by hand.
  if (w == 0 || h == 0 || w > png_uint_32(kLargestPictureSide) ||
      h > png_uint_32(kLargestPictureSide)) {
    std::snprintf(failure.message, sizeof failure.message,
                  "the picture is %u x %u pixels, more than %d a side", unsigned(w), unsigned(h),
                  kLargestPictureSide);
    return nullptr;
  }
  int colorType = png_get_color_type(png, info);
  png_set_strip_16(png);
  // Pixels of 1, 2 or 4 bits are spread to one a byte.
  png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_bgr(png);
  // Adds an opaque alpha byte only where the picture has none, so every row comes out at four
  // bytes a pixel, as the surface needs.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Puts the transformations above into effect, so they must all be requested before this call.
  png_read_update_info(png, info);
  // B, G, R, A in memory is SDL's ARGB8888 on a little-endian machine; BGRA32 names it on both.
  surface = SDL_CreateRGBSurfaceWithFormat(0, int(w), int(h), 32, SDL_PIXELFORMAT_BGRA32);
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  // Jumps to the setjmp block above, which frees whichever of the two was allocated.
  if (!surface || !rows) png_error(png, "no memory for the picture");
  for (png_uint_32 y = 0; y < h; ++y) {
    // Rows are placed by the pitch, which may be larger than w * 4.
    rows[y] = static_cast<png_bytep>(surface->pixels) + size_t(y) * size_t(surface->pitch);
  }
  png_read_image(png, rows);
  std::free(rows);
  return surface;
}

}  // namespace

bool ReadPngSize(const std::string& file, int& w, int& h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return false;
  // Enough for the 8-byte signature, the 4-byte chunk length, "IHDR" at 12, the width at 16 and
  // the height at 20.
  unsigned char header[24] = {};
  size_t got = SDL_RWread(rw, header, 1, sizeof header);
  SDL_RWclose(rw);
  if (got != sizeof header || std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
      std::memcmp(header + 12, "IHDR", 4) != 0) {
    return false;
  }
  auto be = [&](int at) {
    // PNG numbers are big-endian: 00 00 01 40 is 320. A first byte of 0x80 or more gives a
    // negative int, which the range test below refuses.
    return int(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]));
  };
  w = be(16);
  h = be(20);
  // w and h are already set when the range test fails, so they count only after true.
  return w > 0 && h > 0 && w <= kLargestPictureSide && h <= kLargestPictureSide;
}

SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, std::string& error) {
  if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
    error = "not a PNG file";
    return nullptr;
  }
  Failure failure{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Reached with no reader at all or with a reader that lacks its info struct; the call copes
    // with both.
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "no memory for the PNG reader";
    return nullptr;
  }
  Source source{bytes, size, 0};
  SDL_Surface* surface = DecodeWith(png, info, source, failure);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!surface) error = failure.message[0] ? failure.message : "damaged PNG data";
  return surface;
}

SDL_Surface* ReadPng(const std::string& file, std::string& error) {
  size_t size = 0;
  void* bytes = SDL_LoadFile(file.c_str(), &size);
  if (!bytes) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* surface = DecodePng(static_cast<const unsigned char*>(bytes), size, error);
  SDL_free(bytes);
  return surface;
}

bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& error) {
  return Encode(surface, error, [&out](png_image& image, SDL_Surface* rows) {
    // The first pass sizes the buffer, the second fills it.
    png_alloc_size_t size = 0;
    // A null buffer makes libpng report only the size needed. It counts the row stride in
    // components, which are one byte each here, so the pitch in bytes fits.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows->pixels, rows->pitch, nullptr)) {
      return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows->pixels, rows->pitch,
                                   nullptr)) {
      return false;
    }
    // The second pass stores the length it really wrote in `size`. When it fails, `out` has
    // already been resized, so its contents count only after true.
    out.resize(size);
    return true;
  });
}

bool WritePng(SDL_Surface* surface, const std::string& file, std::string& error) {
  return Encode(surface, error, [&file](png_image& image, SDL_Surface* rows) {
    return png_image_write_to_file(&image, file.c_str(), 0, rows->pixels, rows->pitch, nullptr) !=
           0;
  });
}

}  // namespace engine
