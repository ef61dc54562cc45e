// The frame loop and what it owns: clocks, scenes, input routing, timed sequences, resources,
// random, drawing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/DeviceTime.h"
#include "engine/core/DrawList.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"

namespace engine {

class AdvertService;

inline constexpr float kReferenceWidth = 720;
inline constexpr float kReferenceHeight = 1280;

struct Time {
  double time = 0;  // game seconds (scaled)
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
};

// Maps world units (y up) to reference pixels (y down).
struct Camera {
  Vec2 centre;
  float pixelsPerUnit = 72;
  Vec2 WorldToScreen(Vec2 w) const {
    return {kReferenceWidth / 2 + (w.x - centre.x) * pixelsPerUnit,
            kReferenceHeight / 2 - (w.y - centre.y) * pixelsPerUnit};
  }
  Vec2 ScreenToWorld(Vec2 s) const {
    return {centre.x + (s.x - kReferenceWidth / 2) / pixelsPerUnit,
            centre.y - (s.y - kReferenceHeight / 2) / pixelsPerUnit};
  }
  Affine WorldToScreenMatrix() const {
    return {pixelsPerUnit,
            0,
            0,
            -pixelsPerUnit,
            kReferenceWidth / 2 - centre.x * pixelsPerUnit,
            kReferenceHeight / 2 + centre.y * pixelsPerUnit};
  }
};

// The keys a game moves with, whatever the device calls them. The back key (Escape, Android back)
// is not among them: it has its own flag.
enum class InputKey { Up, Down, Left, Right, Tab, BackTab, Enter, Space };

// A key by its script name ("up", "down", "left", "right", "tab", "shift+tab", "enter", "space").
std::optional<InputKey> KeyNamed(std::string_view name);
const char* KeyName(InputKey key);

// What the game can read of the pointer and keys in a frame.
struct InputState {
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool backPressed = false;
  // This frame's press was a key standing in for a tap (Enter on a tile), not a finger.
  bool pressFromKeys = false;
  // The keys that went down in this frame, in order.
  std::vector<InputKey> keys;
  // The player is playing with keys: set by a key, cleared by the next finger or click.
  bool keyboard = false;
  Vec2 position;  // reference pixels
};

// What the game may ask of the system: open a web address, share a text, end the application, let
// the game show notifications. The backend fills these in; without one an address is only logged,
// sharing does nothing and notifications need no permission.
struct SystemActions {
  std::function<bool(const std::string& url)> openUrl;
  std::function<bool(const std::string& subject, const std::string& text)> share;
  std::function<void()> quit;
  // Where set, the game leaves the platform's way without asking (a page goes back in its history):
  // the back key on the main menu leaves through it instead of opening the exit dialog.
  std::function<void()> leave;
  // Asks the player to let the game show notifications; `answered` runs once there is an answer.
  std::function<void(std::function<void()> answered)> askNotifications;
  // Where set, whether the game may show notifications now (a browser: the player's permission).
  std::function<bool()> notificationsAllowed;
  // Where set, whether asking would put the question to the player now (a browser whose player
  // has not answered it yet). Unset: the system never asks (a desktop shows them unasked).
  std::function<bool()> notificationsAskable;
  // The device has a keyboard the game can be played with (a desktop), so the pages name the keys.
  bool keyboard = false;
};

class Engine {
 public:
  Engine(std::string resourceRoot, RenderBackend& render, AudioBackend& audio, uint32_t seed);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Camera& camera() { return camera_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  // Drawing goes through the frame's draw list, which redraws only what changed.
  RenderBackend& render() { return drawList_; }
  DrawList& drawList() { return drawList_; }
  AudioBackend& audio() { return audio_; }
  Sequencer& sequencer() { return sequencer_; }
  const InputState& input() const { return input_; }
  SystemActions& system() { return system_; }
  // Opens an address through the system (a log line when there is no system to ask).
  bool OpenUrl(const std::string& url);
  // Hands a text to the system's share sheet; the line logged says what was shared.
  bool Share(const std::string& subject, const std::string& text);
  // Asks the system for permission to show notifications (a browser asks the player, once); logged.
  void AskNotificationPermission(std::function<void()> answered = {});
  // Whether the system lets the game show notifications (true where nothing asks the player).
  bool NotificationsAllowed() const;
  // Whether the system would ask the player now, were the game to ask (false where it never asks).
  bool NotificationsAskable() const;
  // The advert service, owned by whoever made the engine; none means no advert ever loads.
  AdvertService* adverts() const { return adverts_; }
  void SetAdverts(AdvertService* service) { adverts_ = service; }
  // The device's local date-time. Main hands the engine the device clock and tests a clock of
  // their own; without one this is UTC.
  void SetClock(const ClockBackend* clock) { clock_ = clock; }
  LocalDateTime LocalNow() const {
    return clock_ ? clock_->Now() : LocalDateTime{std::chrono::system_clock::now()};
  }

  // Scenes.
  void RegisterScene(std::string name, int buildIndex, std::function<void(Scene&)> build);
  // The switch happens at the end of the frame.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads at once (start-up and tests).
  void LoadSceneNow(const std::string& name);
  bool HasScene(const std::string& name) const { return FindEntry(name) != nullptr; }
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes() const;
  void KeepAcrossLoads(Object& object);
  Object* FindObject(std::string_view pathOrName) const;
  template <class T>
  T* FindComponent() const {
    for (Scene* s : loadedScenes()) {
      for (const auto& root : s->roots()) {
        if (T* t = root->GetInChildren<T>()) return t;
      }
    }
    return nullptr;
  }
  // Every component of type T in the loaded scenes, on active and inactive objects alike.
  template <class T, class Fn>
  void ForEachOf(Fn&& fn) const {
    ForEachComponent([&fn](Component& c) {
      if (T* t = dynamic_cast<T*>(&c)) fn(*t);
    });
  }

  // One frame of the loop: input, start steps, frame steps, sequences, destruction, scene switch.
  void Step(float seconds);
  void Draw();
  bool SaveFrame(const std::string& pngFile);
  // Draws one object and its children (as they stand in the world) into an off-screen image of
  // width x height pixels seen through `view` (world units to image pixels), and gives the image as
  // PNG bytes; nothing when the backend has no off-screen images.
  std::optional<std::vector<unsigned char>> CaptureTree(Object& root, const Affine& view, int width,
                                                        int height, Color clear, bool alpha);

  // Input, queued for the next frame.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void BackKey();
  void KeyDown(InputKey key);
  // A tap at a screen point on behalf of a key: routed as a finger's would be, but the player
  // stays in keyboard play.
  void KeyTap(Vec2 screen);
  void ApplicationPause(bool paused);
  // The topmost active world collider at a world point, or none.
  Object* PointQuery(Vec2 world) const;
  // The topmost screen pointer target at a screen point (what a tap there would press), or none.
  Component* ScreenTargetAt(Vec2 screen) const;

  // Where an object's rectangle lies on screen, in reference pixels.
  Rect ScreenRectOf(const Object& object) const;

  // Idle: a component that animates asks for the next frame; otherwise the loop may sleep.
  void KeepAwake() { keepAwake_ = true; }
  // A component whose look changes with time, but slowly (a clock), asks for a frame within this
  // many real seconds instead of every frame.
  void WakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, seconds); }
  // Seconds the loop may sleep before the next frame is due (negative: until an event comes).
  double IdleSeconds() const;
  // The same for a window that cannot be seen: only waits of the unscaled clock (a notification
  // falling due) need a frame.
  double HiddenIdleSeconds() const { return sequencer_.SecondsToNextRealtimeWake(); }
  bool quitRequested = false;

  // Plumbing for objects.
  // The components of `o` (and of its active children, with `withChildren`) that have not started
  // start before the next frame, in tree order. One entry stands for a whole new subtree: a
  // board's thousands of tile components need no handle each.
  void QueueStart(Object& o, bool withChildren) {
    startQueue_.push_back({Handle<Object>(&o), withChildren});
  }
  void QueueDestroy(Object& o) { destroyQueue_.push_back(Handle<Object>(&o)); }
  bool building() const { return building_ > 0; }
  // True while the engine walks the scene tree or runs sequences: objects must then stay where
  // they are until the end of the frame (see Object::DestroyChildrenNow).
  bool walking() const { return walking_ > 0; }
  void DumpScenes(std::ostream& out) const;

 private:
  struct PointerEvent {
    enum Kind { Down, Move, Up, Back, KeyPress, Pause, Resume } kind;
    Vec2 position;
    InputKey key = InputKey::Enter;
    bool fromKeys = false;
  };
  void DispatchInput();
  void HandleDown(Vec2 p);
  void HandleMove(Vec2 p);
  void HandleUp(Vec2 p);
  void RunStarts();
  void StartTree(Object& o, bool withChildren);
  void UpdateTree(Object& o);
  void FlushDestroys();
  void SwitchScene();
  void BuildScene(const SceneEntry& entry);
  void DrawTree(RenderBackend& out, Object& o, const Affine& parentMatrix, float alpha,
                bool dimmed);
  void ForEachComponent(const std::function<void(Component&)>& fn) const;
  const SceneEntry* FindEntry(const std::string& name) const;

  RenderBackend& render_;
  DrawList drawList_;
  AudioBackend& audio_;
  Time time_;
  Camera camera_;
  Random random_;
  Resources resources_;
  Sequencer sequencer_;
  InputState input_;
  SystemActions system_;
  AdvertService* adverts_ = nullptr;
  const ClockBackend* clock_ = nullptr;
  std::vector<PointerEvent> events_;
  std::vector<SceneEntry> entries_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingScene_;
  struct StartEntry {
    Handle<Object> object;
    bool withChildren = false;
  };
  std::vector<StartEntry> startQueue_;
  std::vector<Handle<Object>> destroyQueue_;
  int building_ = 0;
  mutable int walking_ = 0;
  // Counts a walk for as long as it lasts.
  struct Walk {
    explicit Walk(int& depth) : depth_(depth) { ++depth_; }
    ~Walk() { --depth_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    int& depth_;
  };
  bool keepAwake_ = false;
  bool keepAwakeLast_ = false;
  static constexpr double kNoWake = 1e30;
  double wakeWithin_ = kNoWake;
  double wakeWithinLast_ = kNoWake;

  // Pointer routing state.
  Handle<Component> pressed_;     // screen target under the press
  Handle<Component> dragTarget_;  // scroll list that may take the drag
  bool dragging_ = false;
  Vec2 pressStart_;
  Vec2 lastPointer_;
  Vec2 dragVelocity_;
  bool pressOnWorld_ = false;
  Handle<Object> entered_;  // world collider the finger is over
};

}  // namespace engine
