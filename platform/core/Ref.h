#pragma once
#include <memory>
#include <type_traits>

namespace tr {

// Shared liveness flag of an engine object or component. It outlives the thing it describes, so
// a weak handle can always ask whether its target is gone.
struct LifeToken {
  bool alive = true;
};

// A weak handle to an engine-owned object or component. It reads as null once the target is
// destroyed; code that caches another object keeps a Ref, never a bare pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, std::shared_ptr<LifeToken> token) : ptr(target), life(std::move(token)) {
    if (!ptr) life.reset();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr(other.ptr), life(other.life) {}

  T* Get() const { return life && life->alive ? ptr : nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    ptr = nullptr;
    life.reset();
  }

  // Two handles are equal when they name the same target, alive or not.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return ptr == other.ptr;
  }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

  template <class U>
  Ref<U> Cast() const {
    return Ref<U>(dynamic_cast<U*>(Get()), life);
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr = nullptr;
  std::shared_ptr<LifeToken> life;
};

}  // namespace tr
