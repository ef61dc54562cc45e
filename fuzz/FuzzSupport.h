// Shared pieces of the libFuzzer targets: a failed invariant aborts, assets go to a scratch folder,
// log lines stay short, fuzzed scripts write no files.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

// Every target that includes this logs quietly: its lines are checked, never printed. (Each
// target is one source file, so this is defined once in each program.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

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

// The input as text, with the log's recent lines cleared for what it logs.
inline std::string Input(const uint8_t* data, size_t size) {
  engine::Log::ClearRecent();
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Every line the last input logged is short: a reader quotes what it refuses in a few words.
inline void CheckLogLinesShort() {
  for (const engine::LogLine& line : engine::Log::Recent()) {
    Check(line.text.size() < 1000, "log lines stay short");
  }
}

// A fuzzed script's lines, each passed through `keep` (which may rewrite it, or return false to
// drop it). Screenshots and dumps write where the script says, so no fuzzed line may name a file.
inline std::string ScriptLines(
    const std::string& text,
    const std::function<bool(const std::string& verb, std::string& line)>& keep = nullptr) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    const std::string verb =
        start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
    if (verb == "shot" || verb == "dump") continue;
    if (keep && !keep(verb, line)) continue;
    kept += line + "\n";
  }
  return kept;
}

inline void WriteAsset(const std::string& relative, std::string_view bytes) {
  std::ofstream out(ScratchRoot() / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
