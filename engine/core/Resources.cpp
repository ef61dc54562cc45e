// Resource lookup by path: the first existing file among the known extensions, cached per path.
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A resource path names a file under the content folder: never one outside it, by ".." or by
// starting at a root ("/etc/x" would replace the folder when joined to it).
bool InsideRoot(const std::string& path) {
  // The test is for the two dots anywhere, so a name such as "a..b" is refused too.
  if (path.find("..") != std::string::npos || path.find('\0') != std::string::npos) return false;
  const fs::path p(path);
  // The character tests refuse a leading slash or backslash on every platform, even where a
  // backslash is an ordinary character. For an empty path, path[0] is the terminating null, so it
  // passes; CountFolder then counts the content folder itself.
  return !p.has_root_path() && path[0] != '/' && path[0] != '\\';
}

}  // namespace

Resources::Resources(std::string root, RenderBackend& render, AudioBackend& audio)
    : root_(std::move(root)), render_(render), audio_(audio) {}

std::string Resources::FindFile(const std::string& path,
                                std::initializer_list<const char*> extensions) const {
  if (path.empty()) return "";
  if (!InsideRoot(path)) {
    Log::Warning("resource path refused, it leaves the content folder: " + path.substr(0, 200));
    return "";
  }
  // The order of extensions is the priority: for text, "a.txt" wins over "a.json", and the empty
  // extension last accepts a path that already carries its own.
  for (const char* ext : extensions) {
    fs::path file = fs::path(root_) / (path + ext);
    std::error_code ec;
    // With the error code, a file that cannot be queried counts as not found instead of throwing.
    if (fs::is_regular_file(file, ec)) return file.string();
  }
  return "";
}

// Text is not cached, so each call reads the file again.
std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string file = FindFile(path, {".txt", ".json", ""});
  if (file.empty()) {
    Log::Warning("resource not found: text \"" + path + "\"");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

PictureRef Resources::LoadPicture(const std::string& path) {
  auto found = pictures_.find(path);
  if (found != pictures_.end()) return found->second;
  std::string file = FindFile(path, {".png"});
  auto picture = std::make_shared<Picture>();
  picture->name = path;
  if (file.empty() || !render_.LoadPicture(file, *picture)) {
    Log::Warning("resource not found: picture \"" + path + "\"");
    // A failure is cached as null: later calls return it from the lookup above without searching
    // the disk or warning again. A file added afterwards is therefore not picked up under this
    // path.
    pictures_[path] = nullptr;
    return nullptr;
  }
  pictures_[path] = picture;
  return picture;
}

SoundRef Resources::LoadSound(const std::string& path, bool music) {
  // The key is the path alone, so the first request decides whether the sound is loaded as music;
  // the flag of later requests has no effect.
  auto found = sounds_.find(path);
  if (found != sounds_.end()) return found->second;
  std::string file = FindFile(path, {".ogg", ".wav"});
  auto sound = std::make_shared<Sound>();
  sound->name = path;
  if (file.empty() || !audio_.LoadSound(file, music, *sound)) {
    Log::Warning("resource not found: sound \"" + path + "\"");
    sounds_[path] = nullptr;
    return nullptr;
  }
  sounds_[path] = sound;
  return sound;
}

int Resources::CountFolder(const std::string& path) const {
  std::error_code ec;
  if (!InsideRoot(path)) {
    Log::Warning("resource folder refused, it leaves the content folder: " + path.substr(0, 200));
    return 0;
  }
  fs::path dir = fs::path(root_) / path;
  if (!fs::is_directory(dir, ec)) return 0;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Names are collected without their extension, so "a.ogg" and "a.wav" count as one. Subfolders
    // are neither counted nor entered.
    if (entry.is_regular_file()) names.insert(entry.path().stem().string());
  }
  return int(names.size());
}

}  // namespace engine
