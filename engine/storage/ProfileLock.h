// One copy of the game per data folder: a lock on "quiltra.lock" in the folder, taken before the
// store opens and held for the life of the process, so two copies never write one store.
#pragma once

#include <string>

namespace engine {

class ProfileLock {
 public:
  enum class State {
    Held,     // this process is the folder's one copy
    Taken,    // another copy holds the folder: leave the store alone
    Unlocked  // no lock file could be made (a read-only folder: nothing can write the store
              // either), or its name holds no plain file (a folder, a FIFO, a link)
  };

  // Takes the folder's lock without waiting; the folder is made when missing.
  static ProfileLock Take(const std::string& dataDir);

  ProfileLock(ProfileLock&& other) noexcept;
  ProfileLock& operator=(ProfileLock&& other) = delete;
  ProfileLock(const ProfileLock&) = delete;
  ~ProfileLock();

  State state() const { return state_; }
  // Taken: the process number the holder wrote into the lock file (0 when it cannot be read).
  long holder() const { return holder_; }
  // Unlocked: why.
  const std::string& why() const { return why_; }
  const std::string& file() const { return file_; }

  static constexpr const char* kFileName = "quiltra.lock";

 private:
  ProfileLock() = default;

  int fd_ = -1;
  State state_ = State::Unlocked;
  long holder_ = 0;
  std::string why_;
  std::string file_;
};

}  // namespace engine
