// Scene objects: the tree, activation, cloning, deferred destruction and owned sequences.
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

// Changes to the object tree go through here so that parent, scene and lifecycle state stay in
// step. AdoptChild is where a subtree enters: it takes on the scene, then wakes, with Awake and
// OnEnable run at once and Start queued with the engine. Destroy marks and queues an object, and
// DestroyNow later runs its teardown. Cloning builds a detached copy, remaps its handles and then
// adopts it. The engine is reached through scene_, so code that needs it must first know that the
// object is live.
Engine& Component::engine() const {
  return object_->engine();
}

Object::Object(std::string objectName) : name(std::move(objectName)) {}

Object::~Object() {
  // Sequences go first: their frames may hold handles to components of this object.
  sequences_.clear();
  MarkGone();
}

// The scene stays null, so live() is false and components added to the template are stored without
// being awoken.
std::unique_ptr<Object> Object::MakeTemplate(std::string templateName, Space space) {
  auto object = std::make_unique<Object>(std::move(templateName));
  object->space_ = space;
  return object;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

bool Object::live() const {
  return scene_ != nullptr;
}

Engine& Object::engine() const {
  return scene_->engine();
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  // Read before the flag changes, then compared with the state after it. Under an inactive
  // ancestor both readings are false, so flipping the flag fires no lifecycle step.
  bool wasActive = activeInHierarchy();
  active_ = active;
  if (!live()) return;
  bool isActive = activeInHierarchy();
  if (!wasActive && isActive) OnActivated();
  if (wasActive && !isActive) OnDeactivated();
}

void Object::OnActivated() {
  if (!active_ || engine().building()) return;
  WakeTree(true);
  engine().QueueStart(*this, true);
}

// Components not yet awoken are; with `enableWoken`, those already awoken and enabled get
// OnEnable (a tree shown again). Walked by index: an Awake may add components or children.
void Object::WakeTree(bool enableWoken) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.awoken_) {
      // AwakeComponent calls OnEnable itself, hence the else: a component awoken in this pass must
      // not be enabled twice.
      AwakeComponent(c);
    } else if (enableWoken && c.enabled) {
      c.OnEnable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // A child switched off by its own flag is passed over with its whole subtree; its components
    // wake when SetActive turns it on.
    if (children_[i]->active_) children_[i]->WakeTree(enableWoken);
  }
}

void Object::OnDeactivated() {
  for (auto& c : components_) {
    if (c->awoken_ && c->enabled) c->OnDisable();
  }
  for (auto& child : children_) {
    // A child whose own flag is off was inactive already, so its subtree gets no second OnDisable.
    if (child->active_) child->OnDeactivated();
  }
}

Object* Object::child(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)].get();
}

// For "A/B" the first round looks for "A" and leaves "B"; the last part has no slash, so the path
// becomes empty and the loop ends. An empty path gives this object itself. The first match at each
// level is final: with two children named "A", "B" is sought under the first one. Children
// awaiting destruction are skipped, so a replacement of the same name is found.
Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name == part && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

Object& Object::CreateChild(std::string childName) {
  auto child = std::make_unique<Object>(std::move(childName));
  Object& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

void Object::AdoptChild(std::unique_ptr<Object> child) {
  Object& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Must come before the wake-up below: live() and engine() read scene_, and an Awake may use
  // both. The whole subtree also takes over this object's space.
  ref.AttachToScene(scene_, space_);
  if (live() && ref.activeInHierarchy()) ref.OnActivated();
}

// Returns null when the object is not a direct child. The detached object keeps its scene_ until
// AttachToScene overwrites it.
std::unique_ptr<Object> Object::DetachChild(Object& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Object>& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Object> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

std::vector<std::unique_ptr<Object>> Object::DetachQueuedChildren() {
  // One pass that keeps the staying children in order and needs no scratch list.
  std::vector<std::unique_ptr<Object>> gone;
  size_t kept = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->destroyQueued_) {
      children_[i]->parent_ = nullptr;
      gone.push_back(std::move(children_[i]));
    } else if (kept++ != i) {
      // The condition compares the old count, so the target slot is kept - 1. With A, B (queued),
      // C: A stays in slot 0, B moves out, C goes from slot 2 to slot 1, and the erase below drops
      // slot 2.
      children_[kept - 1] = std::move(children_[i]);
    }
  }
  children_.erase(children_.begin() + std::ptrdiff_t(kept), children_.end());
  return gone;
}

void Object::SetParent(Object& newParent) {
  if (&newParent == parent_) return;
  std::unique_ptr<Object> owned;
  if (parent_) {
    owned = parent_->DetachChild(*this);
  } else if (scene_) {
    owned = scene_->DetachRoot(*this);
  }
  // An object with neither parent nor scene, such as a template, is owned by someone else's
  // pointer; there is no ownership to hand over, so it stays where it is.
  if (!owned) return;
  newParent.AdoptChild(std::move(owned));
}

void Object::AttachToScene(Scene* scene, Space space) {
  scene_ = scene;
  space_ = space;
  for (auto& c : children_) c->AttachToScene(scene, space);
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // Otherwise the component just waits, and WakeTree awakens it when the object becomes active in
  // the scene.
  if (live() && activeInHierarchy() && !engine().building()) {
    AwakeComponent(ref);
    engine().QueueStart(*this, false);
  }
}

void Object::AwakeComponent(Component& c) {
  // Set before the call, so that a WakeTree triggered from inside Awake does not awaken this
  // component again.
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled the component or destroyed the object, in which case OnEnable is not
  // due.
  if (c.enabled && !pendingDestroy_) c.OnEnable();
}

void Object::AwakeTree() {
  if (!active_) return;
  WakeTree(false);
  engine().QueueStart(*this, true);
}

// Remapping is a separate pass after this one because a handle may point to a sibling or child not
// copied yet; the map has to be complete first. Animation state and running sequences are not
// carried over, so the copy starts at rest.
std::unique_ptr<Object> Object::CloneTree(const Object& source, CloneMap& map) {
  auto copy = std::make_unique<Object>(source.name);
  map.Add(&source, copy.get());
  copy->transform = source.transform;
  copy->active_ = source.active_;
  copy->space_ = source.space_;
  copy->components_.reserve(source.components_.size());
  copy->children_.reserve(source.children_.size());
  for (const auto& c : source.components_) {
    std::unique_ptr<Component> clone = c->Clone();
    map.Add(c.get(), clone.get());
    clone->object_ = copy.get();
    // A clone made by copying brings the source's flags along. Clearing them lets the copy go
    // through its own Awake and Start.
    clone->awoken_ = false;
    clone->started_ = false;
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : source.children_) {
    std::unique_ptr<Object> childCopy = CloneTree(*child, map);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

void Object::RemapTree(const CloneMap& map) {
  for (auto& c : components_) c->RemapReferences(map);
  for (auto& child : children_) child->RemapTree(map);
}

Object& Object::Instantiate(const Object& source, Object& parent) {
  CloneMap map;
  std::unique_ptr<Object> copy = CloneTree(source, map);
  copy->RemapTree(map);
  // The whole copy wakes up together, once it is in the tree.
  Object& ref = *copy;
  parent.AdoptChild(std::move(copy));
  return ref;
}

void Object::Destroy() {
  if (pendingDestroy_) return;
  pendingDestroy_ = true;
  if (live()) {
    destroyQueued_ = true;
    engine().QueueDestroy(*this);
  }
  // Children are marked but not queued: they go with this object, and a later Destroy on one of
  // them returns early.
  for (auto& child : children_) child->pendingDestroy_ = true;
}

void Object::DestroyChildren() {
  for (auto& child : children_) child->Destroy();
}

void Object::DestroyChildrenNow() {
  if (live() && engine().walking()) return DestroyChildren();
  // Taken out first: a destruction step that adds or destroys children of this object changes
  // a list of its own.
  ObjectList gone = std::move(children_);
  children_.clear();
  for (std::unique_ptr<Object>& child : gone) {
    // Set before the teardown, so a Destroy called on this child from an OnDestroy returns early.
    // Otherwise the engine's queue would receive an object that is freed a few lines below.
    child->pendingDestroy_ = true;
    child->parent_ = nullptr;
    child->DestroyNow();
    child.reset();
  }
}

void Object::DestroyNow() {
  // Children are torn down first, yet their memory remains while this object's own OnDestroy steps
  // run. A component that never awoke gets no OnDestroy.
  for (auto& child : children_) child->DestroyNow();
  for (auto& c : components_) {
    if (c->awoken_) c->OnDestroy();
  }
  sequences_.clear();
  MarkGone();
  // Done after the loop above, so no component is marked gone here while a sibling's OnDestroy is
  // still to run.
  for (auto& c : components_) c->MarkGoneFromOwner();
}

// Returns 0 when the sequence is refused; real ids count up from 1, so 0 never names one. Finished
// entries are cleared out first, which keeps the list from growing with every run.
int Object::Run(Sequence sequence) {
  PurgeSequences();
  if (!live() || pendingDestroy_ || !sequence.valid()) return 0;
  int id = nextSequenceId_++;
  sequences_.push_back({id, std::move(sequence)});
  // The sequence may start others on this object while it runs; Start() touches nothing after
  // resuming.
  sequences_.back().sequence.Start(engine().sequencer());
  return id;
}

void Object::Stop(int sequenceId) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const Running& r) { return r.id == sequenceId; });
  if (it == sequences_.end()) return;
  // Moved to a local so that the entry has left the list before the sequence is destroyed at the
  // end of the function. Whatever that destruction runs then finds the list in order.
  Sequence ending = std::move(it->sequence);
  sequences_.erase(it);
}

void Object::StopAll() {
  std::vector<Running> ending = std::move(sequences_);
  sequences_.clear();
}

bool Object::IsRunning(int sequenceId) const {
  for (const Running& r : sequences_) {
    // Finished sequences stay listed until the next Run purges them, so being found is not enough
    // to count as running.
    if (r.id == sequenceId) return !r.sequence.done();
  }
  return false;
}

size_t Object::RunningCount() const {
  size_t n = 0;
  for (const Running& r : sequences_) n += r.sequence.done() ? 0 : 1;
  return n;
}

void Object::PurgeSequences() {
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const Running& r) { return r.sequence.done(); }),
                   sequences_.end());
}

Affine Object::LocalMatrix() const {
  Vec2 pos = transform.position + anim.offset;
  Vec2 scale{transform.scale.x * anim.scale.x, transform.scale.y * anim.scale.y};
  float rotation = transform.rotation + anim.rotation;
  // Screen space has y down, so a counter-clockwise turn is a negative angle there.
  if (space_ == Space::Screen) rotation = -rotation;
  return Affine::Compose(pos, rotation, scale);
}

Affine Object::WorldMatrix() const {
  Affine m = LocalMatrix();
  // The parent goes on the left because a point passes through the local map first. With a parent
  // at (10, 0) scaled by 2 and a child at (3, 0), the child's origin lands at 10 + 2 * 3 = 16.
  for (const Object* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

void Object::SetWorldPosition(Vec2 p) {
  if (!parent_) {
    transform.position = p;
    return;
  }
  // The inverse of the parent's map turns a world point into a local one: with a parent at x = 10
  // scaled by 2, world 16 becomes (16 - 10) / 2 = 3. If the parent is scaled to zero there is no
  // inverse and the position stays as it was. The result excludes anim.offset, which LocalMatrix
  // still adds on top.
  if (std::optional<Vec2> local = parent_->WorldMatrix().Unapply(p)) transform.position = *local;
}

void Object::DumpTree(std::ostream& out) const {
  out << Path() << " " << (activeInHierarchy() ? "active" : "inactive");
  for (const auto& c : components_) c->Dump(out);
  out << "\n";
  for (const auto& child : children_) child->DumpTree(out);
}

}  // namespace engine
