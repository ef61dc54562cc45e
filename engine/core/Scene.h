// A loaded scene: its root objects, and the registry of scenes by name and build index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex)
      : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  Object& CreateRoot(std::string objectName, Space space = Space::World);
  void AdoptRoot(std::unique_ptr<Object> root);
  std::unique_ptr<Object> DetachRoot(Object& root);

 private:
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// Marks a screen-space root as a canvas drawn above the world; higher orders are drawn later (on
// top).
class Canvas : public ComponentOf<Canvas> {
 public:
  int sortOrder = 0;
};

struct SceneEntry {
  std::string name;
  int buildIndex;
  std::function<void(Scene&)> build;
};

}  // namespace engine
