// Content by resource path without extension under the Resources folder: texts, pictures, sounds,
// folder counts.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

class Resources {
 public:
  Resources(std::string root, RenderBackend& render, AudioBackend& audio);

  const std::string& root() const { return root_; }
  // A missing resource gives none and a warning line, never a crash.
  std::optional<std::string> LoadText(const std::string& path);
  PictureRef LoadPicture(const std::string& path);
  SoundRef LoadSound(const std::string& path, bool music = false);
  // The number of resources in a folder (files counted once per name, whatever their extension).
  int CountFolder(const std::string& path) const;
  // The file behind a resource path, or "" when there is none.
  std::string FindFile(const std::string& path,
                       std::initializer_list<const char*> extensions) const;

 private:
  std::string root_;
  RenderBackend& render_;
  AudioBackend& audio_;
  std::map<std::string, PictureRef> pictures_;
  std::map<std::string, SoundRef> sounds_;
};

}  // namespace engine
