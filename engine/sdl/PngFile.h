// PNG pictures in and out through libpng: decoded straight into the software renderer's own pixel
// order, and encoded from a frame read back from the renderer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// The largest side a picture file may have; larger ones are refused before anything is allocated.
constexpr int kLargestPictureSide = 16384;

// A new surface in SDL_PIXELFORMAT_ARGB8888 (alpha kept as it is, not premultiplied) from a PNG
// file's bytes, or null with the reason in `error`.
SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, std::string& error);
SDL_Surface* ReadPng(const std::string& file, std::string& error);
// The size in a PNG file's header, without decoding the picture; false for a file that is not a
// PNG or whose sides are out of range.
bool ReadPngSize(const std::string& file, int& w, int& h);

// A PNG of a surface: RGB when it has no alpha channel, RGBA otherwise. False with the reason in
// `error`.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& out, std::string& error);
bool WritePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace engine
