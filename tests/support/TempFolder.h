// A scratch folder per test, removed afterwards, plus small file helpers.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Ties a uniquely named directory under the system's temporary directory to the lifetime of an
// object: construction leaves it empty, destruction deletes it with its contents. File only builds
// a path inside it, and the free functions read or write a whole file byte for byte.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "test") {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, the counter separates folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("quiltra-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so leftovers of a killed run could sit under this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the original still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

  // Names in the folder that start with prefix, other than the exact name prefix.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::string name = entry.path().filename().string();
      if (name != prefix && name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
