// Shared pieces of the libFuzzer targets: a failed invariant aborts, assets go to a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzsupport {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// A content folder of this process's own, made once and left for the system's temp cleaning.
inline const std::filesystem::path& ScratchRoot() {
  static const std::filesystem::path root = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("quiltra-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "Localisation");
    return path;
  }();
  return root;
}

inline void WriteAsset(const std::string& relative, std::string_view bytes) {
  std::ofstream out(ScratchRoot() / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
