#pragma once
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace tr::rx {

// Base of everything the reactive layer shares between owners. The count is intentionally not
// atomic: streams live on the main thread, and keep-alive references on the notify path must cost
// next to nothing.
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() const { ++refCount; }
  void Release() const {
    assert(refCount > 0);
    if (--refCount == 0) delete this;
  }
  int RefCount() const { return refCount; }

 protected:
  virtual ~RefCounted() = default;

 private:
  mutable int refCount = 0;
};

// Owning pointer to a RefCounted object.
template <class T>
class RcPtr {
 public:
  RcPtr() = default;
  RcPtr(std::nullptr_t) {}
  explicit RcPtr(T* p) : ptr(p) {
    if (ptr) ptr->AddRef();
  }
  RcPtr(const RcPtr& other) : RcPtr(other.ptr) {}
  RcPtr(RcPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> RcPtr(const RcPtr<U>& other) : RcPtr(other.Get()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> RcPtr(RcPtr<U>&& other)
  noexcept : ptr(other.Detach()) {}
  ~RcPtr() {
    if (ptr) ptr->Release();
  }
  RcPtr& operator=(RcPtr other) noexcept {
    std::swap(ptr, other.ptr);
    return *this;
  }

  // Takes over a reference already counted for us.
  static RcPtr Adopt(T* p) {
    RcPtr r;
    r.ptr = p;
    return r;
  }
  // Gives up our reference without releasing it.
  T* Detach() { return std::exchange(ptr, nullptr); }
  void Reset() { RcPtr().Swap(*this); }
  void Swap(RcPtr& other) noexcept { std::swap(ptr, other.ptr); }

  T* Get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
  friend bool operator==(const RcPtr& a, const RcPtr& b) { return a.ptr == b.ptr; }

 private:
  T* ptr = nullptr;
};

template <class T, class... Args>
RcPtr<T> MakeRc(Args&&... args) {
  return RcPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace tr::rx
