#pragma once
#include <concepts>
#include <utility>

#include "platform/rx/Observable.h"
#include "platform/rx/SubjectCore.h"
#include "platform/rx/Unit.h"

namespace tr::rx {

// A stream its owner publishes on: OnNext(v) reaches every current subscriber, OnCompleted() ends
// every subscription after calling their completion handlers (later subscribers complete at once,
// later values are dropped). No current value. Re-entrancy as for ReactiveValue (see SubjectCore).
// Destroying the subject ends every subscription on it, silently. Main thread only.
//
// To keep the right to publish private, hold the Subject privately and hand out AsObservable().
template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(MakeRc<SubjectCore<T>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  ~Subject() { core->Close(); }

  void OnNext(T value) {
    if (!core->IsCompleted()) core->Notify(value);
  }
  void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
  void OnCompleted() { core->Complete(); }

  bool HasObservers() const { return core->HasObservers(); }
  bool IsCompleted() const { return core->IsCompleted(); }
  Observable<T> AsObservable() const { return *this; }

 private:
  explicit Subject(RcPtr<SubjectCore<T>> made) : Observable<T>(made), core(std::move(made)) {}

  RcPtr<SubjectCore<T>> core;
};

}  // namespace tr::rx
