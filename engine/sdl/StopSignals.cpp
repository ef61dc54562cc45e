// Stop signals through a pipe: the handler only writes the signal's number, a watching thread
// does the rest outside signal context.
#include "engine/sdl/StopSignals.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// How long a run asked to stop may take to reach its next frame. One that has not stopped by then
// is stuck (in a call that waits, say) and the signal ends it then and there.
constexpr int kStuckMilliseconds = 3000;

// The values a signal handler may reach: the pipe's writing end, set while a StopSignals lives,
// and whether its watcher runs.
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t watching = 0;

void OnSignal(int signal) {
  // Before the watcher runs the game is still starting: no store is open yet and no frame would
  // look for the request, so the signal ends the start at once.
  if (!watching) _exit(128 + signal);
  const unsigned char number = static_cast<unsigned char>(signal);
  if (writeEnd >= 0) {
    [[maybe_unused]] ssize_t written = write(writeEnd, &number, 1);
  }
}

}  // namespace

StopSignals::StopSignals() {
#ifdef __EMSCRIPTEN__
  return;  // a page gets no signals, and its game runs without threads
#endif
  if (pipe2(pipe_, O_CLOEXEC) != 0) {
    Log::Warning("stop signals: no pipe, SIGINT and SIGTERM keep their default action");
    return;
  }
  writeEnd = pipe_[1];
  // SDL's own handlers would only post a quit event at the next poll, which a sleeping window
  // never reaches.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

void StopSignals::StartWatching() {
  if (pipe_[0] < 0 || watcher_.joinable()) return;
  watcher_ = std::thread([this] { Watch(); });
  watching = 1;
}

StopSignals::~StopSignals() {
  if (pipe_[0] < 0) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  watching = 0;
  if (watcher_.joinable()) {
    const unsigned char done = 0;
    [[maybe_unused]] ssize_t written = write(pipe_[1], &done, 1);
    watcher_.join();
  }
  writeEnd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

void StopSignals::Watch() {
  unsigned char number = 0;
  while (read(pipe_[0], &number, 1) == 1 && number != 0) {
    if (received_.load() != 0) _exit(128 + number);  // asked twice: stop without waiting
    received_.store(number);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // wakes a window waiting for events; nothing without SDL events
    // A run that stops ends the process before this wait does; one that does not is stuck.
    pollfd next = {pipe_[0], POLLIN, 0};
    int ready = 0;
    do {
      ready = poll(&next, 1, kStuckMilliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) _exit(128 + number);
  }
}

}  // namespace engine
