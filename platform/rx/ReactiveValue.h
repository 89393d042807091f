#pragma once
#include <cmath>
#include <concepts>
#include <type_traits>
#include <utility>

#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveValueCore.h"

namespace tr::rx {

// A value that tells its subscribers when it changes. Use it for any state others observe: int,
// float, bool, std::string, pointers, handles, or structs with ==.
//
// - Reading: Value() or the implicit conversion.
// - SetValue(v) / `= v`: stores v; subscribers hear of it only when v differs (by ==; for floats two
//   NaNs count as equal, so repeated NaN writes stay silent).
// - ForceNotify(v): stores v and always notifies; ForceNotify() re-sends the current value.
// - Subscribe(f): f receives the current value at once, then every change. It is also an
//   Observable<T>, so every operator applies (`isEditMode.Skip(1).Subscribe(...)`).
//
// Handlers may subscribe, dispose, write this value or destroy it; see SubjectCore for the exact
// order. In short: a write inside a handler notifies everyone of the new value at once (depth first);
// subscribers the outer notification had not reached yet then receive the outer value, so they see
// the inner value first and the outer one last, while Value() reads the inner one.
// Destroying the value ends every subscription on it, silently. Main thread only.
template <class T>
requires std::equality_comparable<T>
class ReactiveValue : public Observable<T> {
 public:
  ReactiveValue() requires std::default_initializable<T> : ReactiveValue(T{}) {}
  explicit ReactiveValue(T initial) : ReactiveValue(MakeRc<ReactiveValueCore<T>>(std::move(initial))) {}
  ReactiveValue(const ReactiveValue&) = delete;
  ReactiveValue& operator=(const ReactiveValue&) = delete;
  ~ReactiveValue() { core->Close(); }

  const T& Value() const { return core->value; }
  operator const T&() const { return core->value; }

  void SetValue(T value) {
    if (Same(core->value, value)) return;
    Write(std::move(value));
  }
  ReactiveValue& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }
  void ForceNotify(T value) { Write(std::move(value)); }
  void ForceNotify() { Write(core->value); }

  bool HasSubscribers() const { return core->HasObservers(); }
  Observable<T> AsObservable() const { return *this; }

 private:
  explicit ReactiveValue(RcPtr<ReactiveValueCore<T>> made) : Observable<T>(made), core(std::move(made)) {}

  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;
    }
  }

  void Write(T value) {
    // The stored copy may change under a nested write; the outer notification keeps its own.
    ReactiveValueCore<T>* c = core.Get();
    c->value = value;
    c->Notify(value);  // keeps the core alive itself: a handler may destroy this object
  }

  RcPtr<ReactiveValueCore<T>> core;
};

}  // namespace tr::rx
