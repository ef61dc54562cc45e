// Small blocks for the scene's many small parts: objects, components, their life tokens and their
// lists. A big board builds and frees tens of thousands of them at once; taken from slabs by size
// and kept on a free list when released, they sit next to each other and never make the system
// allocator sort and merge its free chunks. The scene runs on one thread; so does the pool.
#pragma once

#include <cstddef>
#include <new>

namespace engine::pool {

// Blocks up to this size come from the pool; larger ones straight from the system.
inline constexpr std::size_t kLargestBlock = 1024;

void* Allocate(std::size_t bytes);
// `bytes` is the size given to Allocate.
void Release(void* block, std::size_t bytes) noexcept;

// False in address-sanitized builds, where every block comes from the system.
bool Pooling();
// Small blocks handed out and not yet released (pooled or not), and the bytes the pool holds from
// the system: for tests and measurements.
std::size_t BlocksInUse();
std::size_t BytesHeld();

}  // namespace engine::pool

namespace engine {

// A standard allocator over the pool, for the containers and shared tokens of scene objects.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
