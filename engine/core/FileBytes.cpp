/*
 * Moves whole files between disk and strings, turning stream and rename errors into false.
 */
#include "engine/core/FileBytes.h"

#include <fstream>

namespace engine {

bool ReadFileBytes(const std::filesystem::path& file, uintmax_t size, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;
  bytes.assign(size_t(size), '\0');
  in.read(bytes.data(), std::streamsize(size));
  // When only 60 of 100 bytes arrive, 60 stay; a short read leaves badbit clear, so the call still
  // succeeds.
  bytes.resize(size_t(in.gcount()));
  return !in.bad();
}

bool WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();  // the last of it reaches the file here, and may fail to
  std::error_code ec;
  // A failed open, write or close stays set in the stream, so one test covers all three.
  if (out) std::filesystem::rename(temporary, file, ec);
  if (!out || ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace engine
