// Finding a file's packed picture, and the hash that tells whether the file is still the same.
#include "engine/sdl/firstframe/PackedPictures.h"

#include <cstring>

namespace engine {

const PackedPicture* PackedPictures::For(std::string_view file) const {
  for (size_t i = 0; i < count; ++i) {
    std::string_view name = pictures[i].name;
    if (file.size() > name.size() && file.substr(file.size() - name.size()) == name &&
        file[file.size() - name.size() - 1] == '/') {
      return &pictures[i];
    }
  }
  return nullptr;
}

uint64_t PictureFileHash(const unsigned char* bytes, size_t size) {
  // Eight bytes a step: a file is hashed in about as many instructions as it has bytes.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  h ^= h >> 32;
  return h;
}

}  // namespace engine
