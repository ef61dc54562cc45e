// Pictures decoded when the game was built (the first screen's, listed in
// cmake/first-pictures.txt) and linked into the program: drawing them first costs a copy instead
// of a PNG decode. A packed picture stands in for its file only while the file is byte for byte
// the one it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

struct PackedPicture {
  const char* name;  // the file's path under the content folder, e.g. "Sprites/UI/Logo.png"
  uint64_t fileSize;
  uint64_t fileHash;  // PictureFileHash of the file's bytes
  int width;
  int height;
  const unsigned char* pixels;  // ARGB8888 rows of width * 4 bytes, on a page of their own
};

struct PackedPictures {
  const PackedPicture* pictures = nullptr;
  size_t count = 0;
  // The pixels lie in the program file's own read-only pages: once a texture is made from them,
  // their pages can go back to the file.
  bool inProgramFile = false;

  // The picture packed for a file (a path that ends in its name), or null.
  const PackedPicture* For(std::string_view file) const;
};

// A 64-bit hash of a file's bytes, to tell a packed picture's file from an edited one.
uint64_t PictureFileHash(const unsigned char* bytes, size_t size);

// The pictures packed into this program (defined by the build's generated source; only the desktop
// program links it).
PackedPictures FirstScreenPictures();

}  // namespace engine
