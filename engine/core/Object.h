// Scene objects and components: a tree of named objects, each with a transform, an active flag and
// components.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"
#include "engine/core/Sequence.h"

namespace engine {

class Engine;
class Scene;
class Object;
class Component;
class RenderBackend;

// World objects are measured in world units with y up and seen through the camera; screen objects
// (menus, panels) in reference pixels with y down.
enum class Space { World, Screen };

struct Transform {
  Vec2 position;       // of the centre, relative to the parent's centre
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 scale{1, 1};
  Vec2 size;        // extent of the object's rectangle (pictures, labels, buttons, colliders)
  float alpha = 1;  // multiplies down the tree
};

// The part of a transform that animations drive, kept apart so that game code and tweens never
// fight.
struct AnimState {
  Vec2 offset;
  Vec2 scale{1, 1};
  float rotation = 0;
  float alpha = 1;
};

struct DrawContext {
  RenderBackend& render;
  Affine toScreen;  // the object's map to reference pixels
  float alpha = 1;
  bool dimmed = false;
};

// Source-to-copy pairs of one cloning, so that references inside a template point into the copy.
// A template's few objects and components fit in place; only a larger one spills to the heap.
class CloneMap {
 public:
  void Add(const void* source, void* copy) {
    if (inPlace_ < kInPlace) {
      local_[inPlace_++] = {source, copy};
    } else {
      more_.emplace_back(source, copy);
    }
  }
  void* Find(const void* source) const {
    for (size_t i = 0; i < inPlace_; ++i) {
      if (local_[i].first == source) return local_[i].second;
    }
    for (const auto& [s, c] : more_) {
      if (s == source) return c;
    }
    return nullptr;
  }
  // A handle to an object or component of the template now points to its copy; others stay.
  template <class T>
  void Remap(Handle<T>& h) const {
    if (T* t = h.get()) {
      if (void* copy = Find(t)) h = Handle<T>(static_cast<T*>(copy));
    }
  }

 private:
  static constexpr size_t kInPlace = 16;
  std::pair<const void*, void*> local_[kInPlace];
  size_t inPlace_ = 0;
  std::vector<std::pair<const void*, void*>> more_;
};

// An object's children and components, kept in the pool beside the objects themselves.
using ObjectList = std::vector<std::unique_ptr<Object>, PoolAllocator<std::unique_ptr<Object>>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class Component : public Tracked {
 public:
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Engine& engine() const;
  bool enabled = true;

  // Lifecycle steps; creation runs once when the object is first active in a loaded scene, start
  // before its first frame, destruction when the object goes.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // World colliders: a press on the collider, and the finger entering it while pressed.
  virtual void OnPointerDown() {}
  virtual void OnPointerEnter() {}

  // Screen pointer targets (buttons, scroll lists, blocking pictures).
  virtual bool IsPointerTarget() const { return false; }
  virtual void OnPress() {}
  virtual void OnClick() {}
  virtual void OnCancelPress() {}
  virtual bool IsDragTarget() const { return false; }
  // A target the keys may focus and press like a tap (buttons), unlike a blocking picture or a
  // scroll list.
  virtual bool Pressable() const { return false; }
  virtual void OnDrag(Vec2 /*delta*/) {}
  virtual void OnDragEnd(Vec2 /*velocity*/) {}
  // World colliders answer the point query.
  virtual bool IsCollider() const { return false; }
  virtual bool ContainsWorldPoint(Vec2) const { return false; }

  virtual bool IsDrawable() const { return false; }
  virtual void Draw(DrawContext&) {}
  // Drawing of the children may be clipped to this component's rectangle.
  virtual bool ClipsChildren() const { return false; }
  // Drawing of the object and its children is dimmed (a button that is not interactable).
  virtual bool Dims() const { return false; }

  // One line of the state worth seeing, for the script runner's dump ("" for nothing).
  virtual void Dump(std::ostream&) const {}
  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a clone: point handles that referred into the template at the copy's own objects.
  virtual void RemapReferences(const CloneMap&) {}

 private:
  friend class Object;
  friend class Engine;
  void MarkGoneFromOwner() { MarkGone(); }
  Object* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
};

// Components derive from ComponentOf<Self> so that templates can be cloned.
template <class Self, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

class Object : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A free-standing object outside any scene: a template to clone.
  static std::unique_ptr<Object> MakeTemplate(std::string name, Space space = Space::World);

  std::string name;
  Transform transform;
  AnimState anim;

  Space space() const { return space_; }
  // Unique among every object of the process, copies included; never reused.
  int instanceId() const { return instanceId_; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool live() const;  // in a loaded scene
  bool pendingDestroy() const { return pendingDestroy_; }

  Object* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  Engine& engine() const;
  const ObjectList& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  Object* child(int index) const;
  // A direct child by name, or a path "A/B" of names.
  Object* Find(std::string_view path) const;
  std::string Path() const;

  Object& CreateChild(std::string childName);
  // A copy of `source` (its components and children) as the last child of `parent`, at a local
  // position.
  static Object& Instantiate(const Object& source, Object& parent);
  // Room for `count` children in all, before many are added at once.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  void SetParent(Object& newParent);
  // Destruction happens at the end of the frame; from then on every handle to the object reads as
  // gone.
  void Destroy();
  void DestroyChildren();
  // The children are destroyed and freed at once, so that their memory serves what is built next
  // (a board's old tiles before its new ones). While the engine walks the tree or runs sequences
  // they go at the end of the frame instead, as with DestroyChildren. Never called from a
  // component of one of the children.
  void DestroyChildrenNow();

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const {
    if (T* own = Get<T>()) return own;
    for (const auto& child : children_) {
      if (T* t = child->GetInChildren<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  const ComponentList& components() const { return components_; }

  // Timed sequences owned by this object: started at once, ended when the object is destroyed.
  int Run(Sequence sequence);
  void Stop(int sequenceId);
  void StopAll();
  bool IsRunning(int sequenceId) const;
  size_t RunningCount() const;

  // The object's map to its space (world units or reference pixels), including animation.
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 WorldPosition() const { return WorldMatrix().Origin(); }
  void SetWorldPosition(Vec2 p);

  // Used by the scene machinery.
  void AttachToScene(Scene* scene, Space space);
  void AwakeTree();
  void OnActivated();
  void OnDeactivated();
  void DestroyNow();
  std::unique_ptr<Object> DetachChild(Object& child);
  // Every child whose destruction is queued, in one pass (a board's hundreds of tiles go at once).
  std::vector<std::unique_ptr<Object>> DetachQueuedChildren();
  void AdoptChild(std::unique_ptr<Object> child);
  void DumpTree(std::ostream& out) const;

 private:
  friend class Engine;
  static std::unique_ptr<Object> CloneTree(const Object& source, CloneMap& map);
  void RemapTree(const CloneMap& map);
  void Attach(std::unique_ptr<Component> component);
  void AwakeComponent(Component& c);
  // The creation (or, with `enableWoken`, enabling) steps of the active tree below this object,
  // without queueing its starts.
  void WakeTree(bool enableWoken);
  void PurgeSequences();

  static inline int nextInstanceId_ = 1;
  int instanceId_ = nextInstanceId_++;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Space space_ = Space::World;
  bool active_ = true;
  bool pendingDestroy_ = false;
  bool destroyQueued_ = false;  // in the engine's queue itself (not only through a parent)
  bool sweepQueued_ = false;    // a parent whose queued children go in this frame's sweep
  ObjectList children_;
  ComponentList components_;
  struct Running {
    int id;
    Sequence sequence;
  };
  std::vector<Running> sequences_;
  int nextSequenceId_ = 1;
};

}  // namespace engine
