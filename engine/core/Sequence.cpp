// The scheduler of timed sequences: a flat list of waits, resumed on the frame loop.
#include "engine/core/Sequence.h"

#include <algorithm>

namespace engine {

void Sequence::Start(Sequencer& sequencer) {
  if (!h_) return;
  h_.promise().sequencer = &sequencer;
  sequencer.Resume(h_);
}

void Sequence::Release() {
  if (!h_) return;
  promise_type& p = h_.promise();
  if (p.sequencer) p.sequencer->Forget(p);
  if (p.running && p.sequencer) {
    // Ended from inside its own step: the frame is destroyed once the step returns.
    p.sequencer->Zombie(h_);
  } else {
    h_.destroy();
  }
  h_ = {};
}

void Wait::await_suspend(Sequence::Handle h) const {
  h.promise().sequencer->Sleep(h.promise(), Sequence::WakeKind::GameTime, seconds);
}
void WaitRealtime::await_suspend(Sequence::Handle h) const {
  h.promise().sequencer->Sleep(h.promise(), Sequence::WakeKind::RealTime, seconds);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  h.promise().sequencer->Sleep(h.promise(), Sequence::WakeKind::Frame, 0);
}

void Sequencer::Sleep(Sequence::promise_type& p, Sequence::WakeKind kind, double seconds) {
  p.wake = kind;
  p.wakeAt = (kind == Sequence::WakeKind::RealTime ? realTime_ : gameTime_) + seconds;
  p.wakeFrame = frame_ + 1;
  p.slot = int(waiting_.size());
  waiting_.push_back(&p);
}

void Sequencer::Forget(Sequence::promise_type& p) {
  if (p.slot >= 0) {
    // Keep the order of the others: waits begun earlier resume first.
    waiting_.erase(waiting_.begin() + p.slot);
    for (size_t i = size_t(p.slot); i < waiting_.size(); ++i) waiting_[i]->slot = int(i);
    p.slot = -1;
  }
  std::replace(due_.begin(), due_.end(), &p, static_cast<Sequence::promise_type*>(nullptr));
}

void Sequencer::Resume(Sequence::Handle h) {
  Sequence::promise_type& p = h.promise();
  p.running = true;
  p.wake = Sequence::WakeKind::None;
  ++resuming_;
  h.resume();
  --resuming_;
  p.running = false;
  // Sequences ended from inside a step go once no step runs any more (one started from inside
  // another's step returns here while the outer one still runs).
  if (resuming_ == 0) Bury();
}

void Sequencer::Bury() {
  while (!zombies_.empty()) {
    Sequence::Handle z = zombies_.back();
    zombies_.pop_back();
    // An ended sequence runs on to its next suspension, which may be a new wait: that goes too.
    Forget(z.promise());
    z.destroy();
  }
}

void Sequencer::Tick() {
  auto isDue = [this](const Sequence::promise_type* p) {
    switch (p->wake) {
      case Sequence::WakeKind::GameTime:
        return gameTime_ >= p->wakeAt - 1e-9;
      case Sequence::WakeKind::RealTime:
        return realTime_ >= p->wakeAt - 1e-9;
      case Sequence::WakeKind::Frame:
        return frame_ >= p->wakeFrame;
      default:
        return false;
    }
  };
  due_.clear();
  std::vector<Sequence::promise_type*> still;
  still.reserve(waiting_.size());
  for (Sequence::promise_type* p : waiting_) {
    if (isDue(p)) {
      p->slot = -1;
      due_.push_back(p);
    } else {
      p->slot = int(still.size());
      still.push_back(p);
    }
  }
  waiting_.swap(still);
  // A step may end other sequences; Forget() then blanks their entry here.
  for (size_t i = 0; i < due_.size(); ++i) {
    Sequence::promise_type* p = due_[i];
    if (!p) continue;
    Resume(Sequence::Handle::from_promise(*p));
  }
  due_.clear();
}

double Sequencer::SecondsToNextWake(float timeScale) const {
  double best = -1;
  for (const Sequence::promise_type* p : waiting_) {
    double s = -1;
    if (p->wake == Sequence::WakeKind::Frame) {
      s = 0;
    } else if (p->wake == Sequence::WakeKind::RealTime) {
      s = std::max(0.0, p->wakeAt - realTime_);
    } else if (timeScale > 0) {
      s = std::max(0.0, (p->wakeAt - gameTime_) / timeScale);
    }
    if (s >= 0 && (best < 0 || s < best)) best = s;
  }
  return best;
}

double Sequencer::SecondsToNextRealtimeWake() const {
  double best = -1;
  for (const Sequence::promise_type* p : waiting_) {
    if (p->wake != Sequence::WakeKind::RealTime) continue;
    double s = std::max(0.0, p->wakeAt - realTime_);
    if (best < 0 || s < best) best = s;
  }
  return best;
}

}  // namespace engine
