// Size-class slabs with a free list per class. Slabs are kept for the life of the process: a board
// freed is the next board's memory.
#include "engine/core/Pool.h"

#include <array>
#include <vector>

namespace engine::pool {
namespace {

// Under the address sanitizer every block comes from the system, so that a use after release
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // blocks are multiples of this, so aligned as malloc's are
constexpr std::size_t kClasses = kLargestBlock / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct Pool {
  // Released blocks of each class, the last released on top. Kept apart from the blocks: taking
  // one reads this list, not the cold block itself.
  std::array<std::vector<void*>, kClasses> free;
  // Each class carves its current slab from the front as it needs blocks, so a slab's untouched
  // pages are never made resident.
  std::array<char*, kClasses> next{};
  std::array<char*, kClasses> end{};
  std::vector<void*> slabs;  // reachable, so leak checkers see the blocks as held
  std::size_t inUse = 0;

  void* Carve(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGrain;
    if (std::size_t(end[cls] - next[cls]) < block) {
      char* slab = static_cast<char*>(::operator new(kSlabBytes));
      slabs.push_back(slab);
      next[cls] = slab;
      end[cls] = slab + kSlabBytes / block * block;
    }
    void* b = next[cls];
    next[cls] += block;
    return b;
  }
};

// Never destroyed: objects held in static storage may still release blocks at exit.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t ClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes > kLargestBlock) return ::operator new(bytes);
  Pool& pool = ThePool();
  if (!kPooled) {
    void* b = ::operator new(bytes);
    ++pool.inUse;
    return b;
  }
  const std::size_t cls = ClassOf(bytes);
  ++pool.inUse;
  std::vector<void*>& free = pool.free[cls];
  if (free.empty()) return pool.Carve(cls);
  void* b = free.back();
  free.pop_back();
  return b;
}

void Release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  // Unsized: clang builds the sized form only with -fsized-deallocation.
  if (bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  if (!kPooled) {
    ::operator delete(block);
    --pool.inUse;
    return;
  }
  --pool.inUse;
  try {
    pool.free[ClassOf(bytes)].push_back(block);
  } catch (const std::bad_alloc&) {
    // Out of memory even for the list: the block stays unused rather than lost mid-destruction.
  }
}

bool Pooling() {
  return kPooled;
}

std::size_t BlocksInUse() {
  return ThePool().inUse;
}

std::size_t BytesHeld() {
  return ThePool().slabs.size() * kSlabBytes;
}

}  // namespace engine::pool
