// SIGINT and SIGTERM end the game as its close button does: the frame loop or the script stops at
// the next frame and everything is shut down in order, so the store closes cleanly.
#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace engine {

class StopSignals {
 public:
  // Takes both signals over for the life of this object. A first signal asks to stop (and wakes
  // a window that sleeps waiting for events); a second one while stopping ends the process at once.
  // A signal that comes before StartWatching ends the start at once (nothing is open yet that a
  // stop must close, and no frame would look for it), and so does a first signal the run has not
  // stopped for within a few seconds: a start stuck in a call that waits ends all the same.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  int Received() const { return received_.load(); }
  // Starts the thread that reads the pipe. Call it once the display is open: the first thread
  // of a process makes every C stdio call take a lock from then on, and opening the display
  // reads the input method's compose table a character at a time (a fifth of the start).
  void StartWatching();
  // The exit status of a run a signal stopped: 128 + the signal, as shells report it.
  int ExitStatus() const { return 128 + received_.load(); }

 private:
  void Watch();

  std::atomic<int> received_{0};
  int pipe_[2] = {-1, -1};
  struct sigaction previous_[2] = {};
  std::thread watcher_;
};

}  // namespace engine
