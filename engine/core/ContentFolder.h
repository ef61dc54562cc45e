// Where the game's content (levels, pictures, sounds, string tables) is read from, and whether the
// folder holds what the first screen needs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The content folder's name in an installed tree: <prefix>/bin/quiltra reads
// <prefix>/share/quiltra.
inline constexpr const char* kInstalledContent = "../share/quiltra";

struct ContentFolder {
  std::string folder;
  // How it was chosen, for log lines and error messages.
  enum class From { Option, Environment, Installed, BuildTree } from = From::BuildTree;
  const char* Why() const;
};

// The first of: the --resources option, QUILTRA_RESOURCES (the environment's value, null when
// unset), share/quiltra beside the program's bin folder when it is a folder, and, for a program
// that runs from inside its build folder, the source tree's Resources (a development fallback). An
// installed program never falls back to the tree it was built from: without its own content it is
// told that share/quiltra is missing. Empty values count as unset.
ContentFolder ChooseContentFolder(const std::string& option, const char* environment,
                                  const std::filesystem::path& programFile,
                                  const std::string& sourceContent,
                                  const std::filesystem::path& buildFolder);

// The running program's own file (/proc/self/exe; argv0 made absolute where that is missing).
std::filesystem::path ProgramFile(const char* argv0);

// Each of `needed` (paths under the folder) that is not a readable, non-empty regular file; the
// folder itself when it is not a folder at all.
std::vector<std::string> MissingContent(const std::string& folder,
                                        const std::vector<std::string>& needed);

}  // namespace engine
