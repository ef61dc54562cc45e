// The generic half of the daily clock: the clock reading `now`, when it is taken, and the
// registered instance.
#pragma once

#include <functional>
#include <string>

#include "engine/core/DeviceTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

template <class T>
class DailyRewardsCore : public engine::ComponentOf<T> {
 public:
  bool isSingleton = true;
  std::string errorMessage;
  // Skips the check and tells the listener of an error; a hook for a clock that must be fetched.
  bool isErrorConnect = false;
  // The clock reading of every check and claim stamp: taken at initialisation and on each return to
  // the foreground, not moving in between.
  engine::LocalDateTime now;
  int maxRetries = 3;
  std::function<void(bool error, const std::string& message)> onInitialize;
  bool isInitialized = false;

  // Moves `now` on by the last frame's unscaled duration, once initialised.
  virtual void TickTime() {
    if (!isInitialized) return;
    now.utc += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<float>(this->engine().time().unscaledDeltaTime));
  }

  // The creation step: kept across scenes when isSingleton, the first of its type registered,
  // later ones destroyed.
  void Awake() override {
    if (isSingleton) this->engine().KeepAcrossLoads(this->object());
    if (_instance && _instance.get() != Self()) {
      this->object().Destroy();
      return;
    }
    _instance = Self();
  }

  // Back in the foreground the clock is read again; a pause leaves it as it is.
  void OnApplicationPause(bool paused) override {
    if (!paused) RefreshTime();
  }

  void InitializeDate() {
    now = this->engine().LocalNow();
    isInitialized = true;
  }
  void RefreshTime() { now = this->engine().LocalNow(); }

  // The registered instance; else one found in the loaded scenes (registered then); else a new
  // hidden object carrying a new T.
  static T* instance(engine::Engine& engine) {
    if (T* t = _instance.get()) return t;
    T* found = engine.FindComponent<T>();
    if (!found && engine.activeScene()) {
      engine::Object& holder = engine.activeScene()->CreateRoot("DailyRewards");
      holder.SetActive(false);
      found = &holder.template Add<T>();
    }
    _instance = found;
    return found;
  }

  // Forgets the registered instance (a new run of the game in tests).
  static void ResetInstance() { _instance.Reset(); }

 protected:
  static inline engine::Handle<T> _instance;

 private:
  T* Self() { return static_cast<T*>(this); }
};
