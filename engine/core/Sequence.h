// Timed sequences: coroutines that wait game time or a frame, owned by a scene object and ended
// with it.
//
// Rules kept here (g++ 12): a Sequence is a move-only owner of its coroutine frame; destroying it
// destroys the frame without resuming it and unregisters its pending wait. Sequences never await
// other sequences, so no chain of child tasks can grow the stack. Write sequences as functions that
// take their arguments by value (handles), and build any closure in its own statement before a
// co_await.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Coro.h"

namespace engine {

class Sequencer;

class Sequence {
 public:
  enum class WakeKind { None, GameTime, RealTime, Frame };

  struct promise_type {
    Sequencer* sequencer = nullptr;
    WakeKind wake = WakeKind::None;
    double wakeAt = 0;
    uint64_t wakeFrame = 0;
    int slot = -1;  // index in the sequencer's waiting list, -1 when not waiting
    bool running = false;
    bool done = false;

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        h.promise().done = true;
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Release(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.promise().done; }
  // Binds to a sequencer and runs to the first wait, as a sequence starts at once when started.
  void Start(Sequencer& sequencer);

 private:
  void Release();
  Handle h_;
};

// co_await Wait(0.1f): wait game seconds (scaled; a time scale of 0 freezes it).
struct Wait {
  // A constructor rather than an aggregate: clang before 16 has no parenthesised aggregate init.
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(1): wait seconds of the unscaled clock.
struct WaitRealtime {
  explicit WaitRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

class Sequencer {
 public:
  Sequencer(const double& gameTime, const double& realTime, const uint64_t& frame)
      : gameTime_(gameTime), realTime_(realTime), frame_(frame) {}

  // Resumes every sequence whose wait has ended, in the order their waits began.
  void Tick();
  size_t Waiting() const { return waiting_.size(); }
  // Seconds of real time until the next wake, given the time scale; negative when none is pending.
  double SecondsToNextWake(float timeScale) const;
  // Seconds until the next wait of the unscaled clock ends; negative when none is pending.
  double SecondsToNextRealtimeWake() const;

  void Sleep(Sequence::promise_type& p, Sequence::WakeKind kind, double seconds);
  void Forget(Sequence::promise_type& p);
  void Resume(Sequence::Handle h);
  void Zombie(Sequence::Handle h) { zombies_.push_back(h); }

 private:
  void Bury();

  const double& gameTime_;
  const double& realTime_;
  const uint64_t& frame_;
  std::vector<Sequence::promise_type*> waiting_;
  std::vector<Sequence::promise_type*> due_;
  std::vector<Sequence::Handle> zombies_;
  int resuming_ = 0;  // steps running now (a step may start another sequence)
  uint64_t order_ = 0;
};

}  // namespace engine
