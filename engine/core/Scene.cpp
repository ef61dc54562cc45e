// Scenes own their root objects.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

// Destroys the roots still held, one by one, before the list is cleared. Roots enter through
// CreateRoot or AdoptRoot, which attach them to the scene before storing them, and leave through
// DetachRoot, which passes ownership to the caller.
Scene::~Scene() {
  for (auto& root : roots_) root->DestroyNow();
  roots_.clear();
}

Object& Scene::CreateRoot(std::string objectName, Space space) {
  auto root = std::make_unique<Object>(std::move(objectName));
  Object& ref = *root;
  root->AttachToScene(this, space);
  roots_.push_back(std::move(root));
  // While the engine is building, the new tree is returned without being woken here.
  if (!engine_.building()) ref.AwakeTree();
  return ref;
}

void Scene::AdoptRoot(std::unique_ptr<Object> root) {
  root->AttachToScene(this, root->space());
  roots_.push_back(std::move(root));
}

std::unique_ptr<Object> Scene::DetachRoot(Object& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [&](const std::unique_ptr<Object>& r) { return r.get() == &root; });
  // An object that is not a root here gives null and leaves the list unchanged.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Object> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace engine
