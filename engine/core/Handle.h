// Handles that know when their object is gone: every tracked object owns a token that it clears
// when it dies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/Pool.h"

namespace engine {

// Shared by an object and the handles to it, and freed by whichever of them lets go last. The
// scene and its handles live on one thread, so the count is a plain one.
struct LifeToken {
  uint32_t holders = 1;
  bool alive = true;

  static LifeToken* Make(bool alive) {
    auto* token = new (pool::Allocate(sizeof(LifeToken))) LifeToken;
    token->alive = alive;
    return token;
  }
  static void Hold(LifeToken* token) {
    if (token) ++token->holders;
  }
  static void Drop(LifeToken* token) {
    if (token && --token->holders == 0) pool::Release(token, sizeof(LifeToken));
  }
};

class Tracked {
 public:
  Tracked() = default;
  // A copy is a new object with a life of its own.
  Tracked(const Tracked&) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() {
    MarkGone();
    LifeToken::Drop(token_);
  }

  // Objects and components live in the pool: a board's tiles are built and freed by thousands.
  // The size released is the whole object's, through the virtual destructor.
  static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    pool::Release(block, bytes);
  }

  // Made the first time a handle is taken: most objects and components (a tile's picture, its
  // collider) are never held through one, and a board builds thousands of them. The object holds
  // it as one of its holders.
  LifeToken* lifeToken() const {
    if (!token_) token_ = LifeToken::Make(!gone_);
    return token_;
  }

 protected:
  // Objects destroyed by the scene read as gone from this moment, before their memory is released.
  void MarkGone() {
    gone_ = true;
    if (token_) token_->alive = false;
  }

 private:
  mutable LifeToken* token_ = nullptr;
  bool gone_ = false;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object) {
    if (object) {
      token_ = object->lifeToken();
      LifeToken::Hold(token_);
    }
  }
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}
  Handle(const Handle& other) : token_(other.token_), ptr_(other.ptr_) { LifeToken::Hold(token_); }
  Handle(Handle&& other) noexcept : token_(other.token_), ptr_(other.ptr_) {
    other.token_ = nullptr;
    other.ptr_ = nullptr;
  }
  Handle& operator=(const Handle& other) {
    LifeToken::Hold(other.token_);  // first, so that assigning a handle to itself keeps its token
    LifeToken::Drop(token_);
    token_ = other.token_;
    ptr_ = other.ptr_;
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      LifeToken::Drop(token_);
      token_ = other.token_;
      ptr_ = other.ptr_;
      other.token_ = nullptr;
      other.ptr_ = nullptr;
    }
    return *this;
  }
  ~Handle() { LifeToken::Drop(token_); }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void Reset() {
    LifeToken::Drop(token_);
    token_ = nullptr;
    ptr_ = nullptr;
  }

 private:
  LifeToken* token_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace engine
