// Reading a whole file whose size was checked first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads no more than `size` bytes of `file` (the size the caller found and checked against its
// limit): a file that grew since is read only as far as that. False when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, uintmax_t size, std::string& bytes);

// Writes `bytes` whole under a temporary name beside `file`, then renames it over `file`: a write
// that stops half way (a full disk, a killed process) leaves the old file or none, never half of
// one. False, with no temporary left behind, when any step fails.
bool WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace engine
