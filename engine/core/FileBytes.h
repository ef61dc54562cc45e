// Reading a whole file whose size was checked first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads no more than `size` bytes of `file` (the size the caller found and checked against its
// limit): a file that grew since is read only as far as that. False when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, uintmax_t size, std::string& bytes);

}  // namespace engine
