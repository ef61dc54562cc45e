// Single-instance base of the game's services: the first object of a type registers itself; later
// ones go away.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

template <class T>
class Singleton : public engine::ComponentOf<T> {
 public:
  // Whether the registered instance survives the loading of another scene (set per object in the
  // layout).
  bool _IsPersistent = false;

  // The registered instance. Once set it stays set until a non-persistent instance is destroyed: a
  // persistent instance destroyed by other means reads as gone here and still blocks later objects
  // of its type.
  static inline engine::Handle<T> Instance;
  static bool InstanceSet() { return instanceSet_; }

  // Instance, or else the first object of type T in the loaded scenes (which becomes Instance).
  static T* InstanceAwake(const engine::Engine& engine) {
    if (!instanceSet_) {
      if (T* found = engine.FindComponent<T>()) {
        Instance = found;
        instanceSet_ = true;
      }
    }
    return Instance.get();
  }

  // Forgets the instance (a new game session in tests).
  static void ResetInstance() {
    Instance.Reset();
    instanceSet_ = false;
  }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instanceSet_) {
      Instance = self;
      instanceSet_ = true;
    } else if (Instance.get() != self) {
      this->object().Destroy();
      return;
    }
    if (_IsPersistent && Instance) this->engine().KeepAcrossLoads(Instance->object());
  }

  void OnDestroy() override {
    if (!_IsPersistent) ResetInstance();
  }

 private:
  static inline bool instanceSet_ = false;
};
