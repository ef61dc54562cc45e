// Handles that know when their object is gone: every tracked object owns a token that it clears
// when it dies.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Pool.h"

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Tracked {
 public:
  Tracked() = default;
  // A copy is a new object with a life of its own.
  Tracked(const Tracked&) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { MarkGone(); }

  // Objects and components live in the pool: a board's tiles are built and freed by thousands.
  // The size released is the whole object's, through the virtual destructor.
  static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    pool::Release(block, bytes);
  }

  // Made the first time a handle is taken: most objects and components (a tile's picture, its
  // collider) are never held through one, and a board builds thousands of them.
  const std::shared_ptr<LifeToken>& lifeToken() const {
    if (!token_) {
      token_ = std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>{});
      token_->alive = !gone_;
    }
    return token_;
  }

 protected:
  // Objects destroyed by the scene read as gone from this moment, before their memory is released.
  void MarkGone() {
    gone_ = true;
    if (token_) token_->alive = false;
  }

 private:
  mutable std::shared_ptr<LifeToken> token_;
  bool gone_ = false;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object) {
    if (object) token_ = object->lifeToken();
  }
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
