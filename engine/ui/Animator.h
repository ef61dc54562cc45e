// Animation controllers driven by named triggers: each trigger plays a small tween of offset,
// scale, turn and fade.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct Key {
  float t = 0;  // seconds from the start of the clip
  Vec2 scale{1, 1};
  Vec2 offset;
  float rotation = 0;
  float alpha = 1;
};

struct Clip {
  std::vector<Key> keys;  // in time order; the object holds the last key when the clip ends
  bool smooth = true;     // ease in and out between keys
  float Duration() const { return keys.empty() ? 0 : keys.back().t; }
};

// Ready-made clips in the game's motion language.
namespace clips {
Clip FlipX(float seconds);                    // squash to zero width and back
Clip Pop(float seconds, float peak = 1.15f);  // 0 -> peak -> 1
Clip RiseIn(float seconds, float rise);       // rise and fade in (screen pixels, y down)
Clip SinkOut(float seconds, float rise);      // the reverse: fade out and sink
Clip FadeIn(float seconds);
Clip FadeOut(float seconds);
Clip ScaleIn(float seconds);   // 0 -> 1 with a small overshoot
Clip ScaleOut(float seconds);  // 1 -> 0
Clip Pulse(float seconds, float amount = 1.08f);
Clip SlideIn(float seconds, Vec2 from);
Clip SlideOut(float seconds, Vec2 to);
}  // namespace clips

class Animator : public ComponentOf<Animator> {
 public:
  float speed = 1;

  void Define(const std::string& trigger, Clip clip);
  bool Has(const std::string& trigger) const { return clips_ && clips_->count(trigger) > 0; }
  // Plays the trigger's clip from its start; an unknown trigger only records its name.
  void SetTrigger(const std::string& trigger);
  bool playing() const { return playing_; }
  const std::string& lastTrigger() const { return last_; }
  int triggerCount() const { return count_; }

  void Update() override;
  void OnDisable() override;
  void Dump(std::ostream& out) const override;

 private:
  void Apply(float t);
  // Shared by the copies of a template (every tile of a board) until one of them defines its own.
  using ClipTable = std::map<std::string, Clip>;
  std::shared_ptr<const ClipTable> clips_;
  std::string last_;
  const Clip* current_ = nullptr;
  float t_ = 0;
  bool playing_ = false;
  int count_ = 0;
};

}  // namespace engine
