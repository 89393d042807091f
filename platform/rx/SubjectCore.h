#pragma once
#include <cstddef>
#include <vector>

#include "platform/rx/ObservableSource.h"

namespace tr::rx {

// The subscriber list behind Subject and ReactiveValue.
//
// Re-entrancy, all on one thread:
// - A subscriber added during a notification is not called by that notification.
// - A subscriber disposed during a notification is not called again, not even later in the same
//   loop. Removal is deferred to the end of the outermost notification, so nothing a handler
//   does can free an observer that is still running.
// - A notification inside a handler (a nested write) runs completely, depth first, before the
//   outer loop goes on; the outer loop then hands its own (older) value to the subscribers it has
//   not reached yet. So the last value those subscribers see is the outer one, while the holder
//   already reads the inner one. This is the usual Rx behaviour.
// - The core keeps itself alive while notifying, so its owner may be destroyed by a handler.
template <class T>
class SubjectCore : public ObservableSource<T> {
 public:
  ~SubjectCore() override {
    for (auto& slot : slots) {
      slot.link->core = nullptr;
      slot.link->Release();
    }
  }

  void Subscribe(const RcPtr<Observer<T>>& observer, SubscriptionChain& chain) override {
    if (completed) {
      RcPtr<Observer<T>> keep = observer;
      keep->OnCompleted();
      chain.Dispose();
      return;
    }
    Attach(observer, chain);
  }

  void Notify(const T& value) {
    if (slots.empty()) return;
    RcPtr<SubjectCore> keep(this);
    DepthGuard guard(*this);
    const std::size_t count = slots.size();  // late subscribers wait for the next notification
    for (std::size_t i = 0; i < count; ++i) {
      Observer<T>* observer = slots[i].observer;  // re-read: a handler may have grown the list
      if (observer) observer->OnNext(value);
    }
  }

  void Complete() {
    if (completed || closed) return;
    completed = true;
    {
      RcPtr<SubjectCore> keep(this);
      DepthGuard guard(*this);
      const std::size_t count = slots.size();
      for (std::size_t i = 0; i < count; ++i) {
        Observer<T>* observer = slots[i].observer;
        if (observer) observer->OnCompleted();
      }
    }
    // Let go of every subscriber; operators further down (a delay, a throttle) may still be
    // finishing their own work, so their subscriptions end when they complete, not here.
    DetachAll();
  }

  // The owner is gone: every subscription ends silently.
  void Close() {
    if (closed) return;
    closed = true;
    EndAll();
  }

  bool HasObservers() const {
    for (const auto& slot : slots)
      if (slot.observer) return true;
    return false;
  }
  bool IsCompleted() const { return completed; }

 protected:
  class Link final : public Disposable {
   public:
    Link(SubjectCore* core, SubscriptionChain* chain, RcPtr<Observer<T>> observer)
        : core(core), chain(chain), observer(std::move(observer)) {}

   protected:
    void OnDispose() override {
      if (core) core->Remove(this);
    }

   private:
    friend class SubjectCore;
    SubjectCore* core;  // cleared when the core lets go of us
    RcPtr<SubscriptionChain> chain;
    RcPtr<Observer<T>> observer;
  };

  // Adds observer at the end of the list; null (and the chain ended) when the chain has already
  // ended or the owner is gone.
  Link* Attach(const RcPtr<Observer<T>>& observer, SubscriptionChain& chain) {
    if (closed) {
      chain.Dispose();
      return nullptr;
    }
    RcPtr<Link> link(new Link(this, &chain, observer));
    if (!chain.Add(link)) return nullptr;
    slots.push_back(Slot{link.Get(), observer.Get()});
    return link.Detach();  // the slot owns this reference
  }

  // Marks a notification (or a first delivery) in progress; removals wait until the outermost ends.
  class DepthGuard {
   public:
    explicit DepthGuard(SubjectCore& core) : core(core) { ++core.depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() {
      if (--core.depth == 0 && core.dirty) core.Compact();
    }

   private:
    SubjectCore& core;
  };

 private:
  struct Slot {
    Link* link;
    Observer<T>* observer;  // null once disposed; the slot waits for compaction
  };

  void Remove(Link* link) {
    link->core = nullptr;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].link != link) continue;
      if (depth > 0) {
        slots[i].observer = nullptr;
        dirty = true;
      } else {
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
        link->Release();
      }
      return;
    }
  }

  void Compact() {
    dirty = false;
    std::vector<Link*> dead;
    std::size_t kept = 0;
    for (auto& slot : slots) {
      if (slot.observer) {
        slots[kept++] = slot;
      } else {
        dead.push_back(slot.link);
      }
    }
    slots.resize(kept);
    // Released only now that the list is consistent: a release may run destructors that dispose
    // other subscriptions on this core.
    for (Link* link : dead) link->Release();
  }

  void DetachAll() {
    for (auto& slot : slots) {
      if (!slot.observer) continue;
      slot.link->core = nullptr;
      slot.observer = nullptr;
      dirty = true;
    }
    if (depth == 0) Compact();
  }

  void EndAll() {
    std::vector<RcPtr<SubscriptionChain>> chains;
    chains.reserve(slots.size());
    for (auto& slot : slots)
      if (slot.observer) chains.push_back(slot.link->chain);
    for (auto& chain : chains) chain->Dispose();
  }

  std::vector<Slot> slots;
  int depth = 0;
  bool dirty = false;
  bool completed = false;
  bool closed = false;
};

}  // namespace tr::rx
