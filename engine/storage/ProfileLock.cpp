// flock on the data folder's lock file. The lock goes with the process (a crash or a kill frees
// it); the descriptor is closed on exec, so a program the game starts (a browser for a link) never
// holds it after the game has gone.
#include "engine/storage/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

long ReadHolder(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

void WriteHolder(int fd) {
  std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    (void)written;  // the number is only for the other copy's message
  }
}

}  // namespace

ProfileLock ProfileLock::Take(const std::string& dataDir) {
  ProfileLock lock;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  lock.file_ = (std::filesystem::path(dataDir) / kFileName).string();
  bool writable = true;
  // Without waiting: opening a FIFO left in the lock file's place would block until a writer came.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  lock.fd_ = ::open(lock.file_.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (lock.fd_ < 0 && (errno == EROFS || errno == EACCES)) {
    writable = false;  // a folder the player may only read: a lock file left there still counts
    lock.fd_ = ::open(lock.file_.c_str(), O_RDONLY | flags);
  }
  if (lock.fd_ < 0) {
    lock.why_ = std::strerror(errno);
    return lock;
  }
  struct stat st {};
  if (::fstat(lock.fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    lock.why_ = lock.file_ + " is not a regular file";
    ::close(std::exchange(lock.fd_, -1));
    return lock;
  }
  int r;
  do {
    r = ::flock(lock.fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) {
    lock.state_ = State::Held;
    if (writable) WriteHolder(lock.fd_);
  } else if (errno == EWOULDBLOCK) {
    lock.state_ = State::Taken;
    lock.holder_ = ReadHolder(lock.fd_);
  } else {
    lock.why_ = std::strerror(errno);
  }
  return lock;
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      holder_(other.holder_),
      why_(std::move(other.why_)),
      file_(std::move(other.file_)) {}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing frees the lock
}

}  // namespace engine
