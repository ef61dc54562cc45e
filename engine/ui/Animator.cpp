// Tween playback on the animation part of a transform, in game time times the playback speed.
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace clips {

// Builds short keyframe clips and plays one at a time onto the object's anim state. SetTrigger
// picks a clip from the table and poses its first frame, then Update adds scaled game time to t_
// and Apply blends the two keys around it, keeping the engine awake until the last key is reached.
// The table can be shared between animators, so Define swaps in a changed copy. current_ points
// into the table that clips_ holds, so the two must change together.
Clip FlipX(float s) {
  Key a, b, c;
  b.t = s / 2;
  b.scale = {0, 1};
  c.t = s;
  return {{a, b, c}};
}

// Fields a key leaves unset are the rest pose (scale 1, no offset, alpha 1), so c ends the clip at
// normal size.
Clip Pop(float s, float peak) {
  Key a, b, c;
  a.scale = {0, 0};
  b.t = s * 0.6f;
  b.scale = {peak, peak};
  c.t = s;
  return {{a, b, c}};
}

// y runs down, so a positive rise starts the object below its place.
Clip RiseIn(float s, float rise) {
  Key a, b;
  a.offset = {0, rise};
  a.alpha = 0;
  b.t = s;
  return {{a, b}};
}

Clip SinkOut(float s, float rise) {
  Key a, b;
  b.t = s;
  b.offset = {0, rise};
  b.alpha = 0;
  return {{a, b}};
}

Clip FadeIn(float s) {
  Key a, b;
  a.alpha = 0;
  b.t = s;
  return {{a, b}};
}

Clip FadeOut(float s) {
  Key a, b;
  b.t = s;
  b.alpha = 0;
  return {{a, b}};
}

// Grows from 0.6 and is fully opaque by the 1.04 overshoot at 70% of the time.
Clip ScaleIn(float s) {
  Key a, b, c;
  a.scale = {0.6f, 0.6f};
  a.alpha = 0;
  b.t = s * 0.7f;
  b.scale = {1.04f, 1.04f};
  c.t = s;
  return {{a, b, c}};
}

Clip ScaleOut(float s) {
  Key a, b;
  b.t = s;
  b.scale = {0.6f, 0.6f};
  b.alpha = 0;
  return {{a, b}};
}

Clip Pulse(float s, float amount) {
  Key a, b, c;
  b.t = s / 2;
  b.scale = {amount, amount};
  c.t = s;
  return {{a, b, c}};
}

Clip SlideIn(float s, Vec2 from) {
  Key a, b;
  a.offset = from;
  b.t = s;
  return {{a, b}};
}

Clip SlideOut(float s, Vec2 to) {
  Key a, b;
  b.t = s;
  b.offset = to;
  return {{a, b}};
}

}  // namespace clips

namespace {

float Ease(float u) {
  // Smoothstep: the slope is zero at both ends, so motion starts and stops gently; 0.25 gives
  // about 0.156.
  return u * u * (3 - 2 * u);
}
Vec2 Mix(Vec2 a, Vec2 b, float u) {
  return a + (b - a) * u;
}
float Mix(float a, float b, float u) {
  return a + (b - a) * u;
}

}  // namespace

void Animator::Define(const std::string& trigger, Clip clip) {
  auto table = clips_ ? std::make_shared<ClipTable>(*clips_) : std::make_shared<ClipTable>();
  (*table)[trigger] = std::move(clip);
  // A clip that is playing goes on in the new table.
  if (current_) {
    const Clip* playing = nullptr;
    for (const auto& [name, old] : *clips_) {
      // Looking up by name also covers redefining the playing trigger: t_ then runs on in the new
      // keys.
      if (&old == current_) playing = &table->at(name);
    }
    current_ = playing;
    playing_ = playing_ && playing;
  }
  // Comes last: the loop above reads the old table, which may be freed here.
  clips_ = std::move(table);
}

void Animator::SetTrigger(const std::string& trigger) {
  last_ = trigger;
  ++count_;
  if (!clips_) return;
  auto it = clips_->find(trigger);
  if (it == clips_->end() || it->second.keys.empty()) return;
  current_ = &it->second;
  t_ = 0;
  playing_ = true;
  // Poses at once, so the old pose is not left standing until the next Update.
  Apply(0);
  if (object().live()) engine().KeepAwake();
}

void Animator::Update() {
  if (!playing_ || !current_) return;
  t_ += engine().time().deltaTime * speed;
  Apply(t_);
  if (t_ >= current_->Duration()) {
    playing_ = false;
  } else {
    engine().KeepAwake();
  }
}

void Animator::OnDisable() {
  // A hidden object shows its clip's end when shown again, not a frozen middle.
  if (playing_ && current_) Apply(current_->Duration());
  playing_ = false;
}

void Animator::Apply(float t) {
  const std::vector<Key>& keys = current_->keys;
  // At or past the last key this pose is used unchanged, so a late frame lands exactly on the end.
  Key k = keys.back();
  if (t < keys.back().t) {
    size_t i = 1;
    while (i < keys.size() && keys[i].t < t) ++i;
    // With Pop(0.5) the keys stand at 0, 0.3 and 0.5; t = 0.4 picks the last two, u is 0.5 and the
    // scale is 1.075.
    const Key& a = keys[i - 1];
    const Key& b = keys[std::min(i, keys.size() - 1)];
    float span = b.t - a.t;
    // Two keys at time 0 have no span and give the second one; a time before the first key holds
    // the first.
    float u = span > 0 ? std::clamp((t - a.t) / span, 0.f, 1.f) : 1.f;
    if (current_->smooth) u = Ease(u);
    k.scale = Mix(a.scale, b.scale, u);
    k.offset = Mix(a.offset, b.offset, u);
    k.rotation = Mix(a.rotation, b.rotation, u);
    k.alpha = Mix(a.alpha, b.alpha, u);
  }
  AnimState& s = object().anim;
  s.scale = k.scale;
  s.offset = k.offset;
  s.rotation = k.rotation;
  s.alpha = k.alpha;
}

void Animator::Dump(std::ostream& out) const {
  if (!last_.empty()) out << " trigger=" << last_;
}

}  // namespace engine
