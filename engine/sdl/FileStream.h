// A read-only SDL stream over a file that seeks without a system call: it reads with positioned
// reads through a small buffer of its own. FreeType seeks before nearly every read of a face, and
// through SDL's stdio stream each of those seeks is an lseek.
#pragma once

#include <string>

struct SDL_RWops;

namespace engine {

// The stream (closed with SDL_RWclose, or by whoever it is handed to), or null when the file cannot
// be opened.
SDL_RWops* OpenFileStream(const std::string& file);

}  // namespace engine
