// Choosing the content folder, and checking it before the first screen is built.
#include "engine/core/ContentFolder.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace fs = std::filesystem;

namespace engine {

// Picks one content folder by a fixed order of precedence and keeps the reason beside it, then
// checks a folder against a list of needed files. ChooseContentFolder() weighs the program's path,
// which ProgramFile() can supply, and tests it against the build folder with IsInside(). File
// system errors are caught in error codes and end as a fallback or as a missing name.
const char* ContentFolder::Why() const {
  switch (from) {
    case From::Option:
      return "--resources";
    case From::Environment:
      return "QUILTRA_RESOURCES";
    case From::Installed:
      return "installed beside the program";
    case From::BuildTree:
      return "the build's source tree";
  }
  return "";
}

namespace {

// Whether a file lies somewhere under a folder (both absolute).
bool IsInside(const fs::path& file, const fs::path& folder) {
  // An empty build folder contains nothing, so ChooseContentFolder() then treats the program as
  // installed.
  if (folder.empty()) return false;
  const fs::path f = file.lexically_normal();
  const fs::path d = folder.lexically_normal();
  // Whole path components are compared, so /src/build2/quiltra is not inside /src/build, though
  // the text begins alike.
  auto [end, unused] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  (void)unused;
  return end == d.end() || (std::next(end) == d.end() && end->empty());  // d may end in "/"
}

}  // namespace

ContentFolder ChooseContentFolder(const std::string& option, const char* environment,
                                  const fs::path& programFile, const std::string& sourceContent,
                                  const fs::path& buildFolder) {
  if (!option.empty()) return {option, ContentFolder::From::Option};
  if (environment && *environment) return {environment, ContentFolder::From::Environment};
  if (programFile.empty()) return {sourceContent, ContentFolder::From::BuildTree};
  std::error_code ec;
  // /opt/bin/quiltra gives /opt/bin/../share/quiltra, which normalises to /opt/share/quiltra.
  fs::path installed = (programFile.parent_path() / kInstalledContent).lexically_normal();
  if (fs::is_directory(installed, ec) || !IsInside(programFile, buildFolder)) {
    return {installed.string(), ContentFolder::From::Installed};
  }
  return {sourceContent, ContentFolder::From::BuildTree};
}

fs::path ProgramFile(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  return fs::absolute(argv0, ec);
}

std::vector<std::string> MissingContent(const std::string& folder,
                                        const std::vector<std::string>& needed) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {folder};
  std::vector<std::string> missing;
  for (const std::string& name : needed) {
    fs::path file = fs::path(folder) / name;
    // file_size() returns the largest value on failure, which passes the > 0 test, so ec is looked
    // at after it.
    bool usable = fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec &&
                  ::access(file.c_str(), R_OK) == 0;
    if (!usable) missing.push_back(name);
  }
  return missing;
}

}  // namespace engine
