#include "engine/core/FileBytes.h"

#include <fstream>

namespace engine {

bool ReadFileBytes(const std::filesystem::path& file, uintmax_t size, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;
  bytes.assign(size_t(size), '\0');
  in.read(bytes.data(), std::streamsize(size));
  bytes.resize(size_t(in.gcount()));
  return !in.bad();
}

}  // namespace engine
