#pragma once

#include <memory>
#include <type_traits>

namespace quor {

// Shared by an object or component and every Ref to it; cleared when it is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Living {
 public:
  Living() : token_(std::make_shared<LifeToken>()) {}
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  virtual ~Living() { token_->alive = false; }

  // False from the moment Destroy is called, though the memory lives to the end of the frame.
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// A weak handle to an object or component that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Living*>(target)->Token() : nullptr;
  }

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The pointer as it was set, alive or not (for identity, never for access).
  const void* Identity() const { return ptr_; }

  template <class U>
  bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace quor
