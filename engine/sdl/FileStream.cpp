// Positioned reads (pread) through a buffer: a seek only moves a number.
#include "engine/sdl/FileStream.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Serves SDL's stream callbacks from one FileState, which OpenFileStream hangs on the SDL_RWops
// and Close frees. Seek changes only `at`; ReadBytes then copies from the buffer where `at` falls
// inside it, sends large remainders straight to the caller and otherwise refills the buffer. The
// size is taken once at opening: seeks from the end count from it, and no read starts at or past
// it.
constexpr size_t kBuffer = 8192;

struct FileState {
  int fd = -1;
  Sint64 size = 0;
  Sint64 at = 0;        // where the next read starts
  Sint64 bufferAt = 0;  // the file offset of buffer[0]
  size_t buffered = 0;  // bytes in the buffer
  unsigned char buffer[kBuffer];
};

FileState& State(SDL_RWops* rw) {
  return *static_cast<FileState*>(rw->hidden.unknown.data1);
}

Sint64 Size(SDL_RWops* rw) {
  return State(rw).size;
}

Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  FileState& s = State(rw);
  // A whence other than SET and CUR counts from the end: size 100 and offset -10 give 90.
  // Positions past the end are accepted, and a read there gives 0.
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.at : s.size;
  Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start of the file");
  s.at = to;
  return to;
}

// Up to n bytes at the current offset; fewer at the end of the file, -1 on a read error.
Sint64 ReadBytes(FileState& s, unsigned char* out, size_t n) {
  size_t done = 0;
  while (done < n && s.at < s.size) {
    // With bufferAt 4096 and 8192 bytes buffered, at = 5000 gives from = 904 and at most 7288
    // bytes. A fresh state has nothing buffered, so the range is empty.
    if (s.at >= s.bufferAt && s.at < s.bufferAt + Sint64(s.buffered)) {
      size_t from = size_t(s.at - s.bufferAt);
      size_t take = std::min(n - done, s.buffered - from);
      std::memcpy(out + done, s.buffer + from, take);
      done += take;
      s.at += Sint64(take);
      continue;
    }
    if (n - done >= kBuffer) {  // a large read goes straight to the caller
      ssize_t got = pread(s.fd, out + done, n - done, off_t(s.at));
      if (got < 0) return -1;
      // The file has become shorter than the size noted at opening; without the break the loop
      // would never end.
      if (got == 0) break;
      done += size_t(got);
      s.at += got;
      continue;
    }
    ssize_t got = pread(s.fd, s.buffer, kBuffer, off_t(s.at));
    if (got < 0) return -1;
    if (got == 0) break;
    s.bufferAt = s.at;
    s.buffered = size_t(got);
  }
  return Sint64(done);
}

size_t Read(SDL_RWops* rw, void* out, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  Sint64 got = ReadBytes(State(rw), static_cast<unsigned char*>(out), size * count);
  if (got < 0) {
    SDL_SetError("the file could not be read");
    return 0;
  }
  return size_t(got) / size;
}

size_t Write(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("a read-only stream");
  return 0;
}

int Close(SDL_RWops* rw) {
  if (!rw) return 0;
  FileState* s = static_cast<FileState*>(rw->hidden.unknown.data1);
  if (s) {
    close(s->fd);
    delete s;
  }
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

SDL_RWops* OpenFileStream(const std::string& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SDL_SetError("%s cannot be opened: %s", file.c_str(), std::strerror(errno));
    return nullptr;
  }
  struct stat st {};
  // open() also succeeds on a directory, so the kind is checked here. A failed SDL_AllocRW takes
  // the same way out, which closes fd.
  SDL_RWops* rw = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? SDL_AllocRW() : nullptr;
  if (!rw) {
    SDL_SetError("%s is not a file that can be read", file.c_str());
    close(fd);
    return nullptr;
  }
  auto* state = new FileState;
  state->fd = fd;
  state->size = Sint64(st.st_size);
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = state;
  rw->size = Size;
  rw->seek = Seek;
  rw->read = Read;
  rw->write = Write;
  rw->close = Close;
  return rw;
}

}  // namespace engine
