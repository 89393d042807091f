#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace tr {

// A multicast callback. Anyone may connect; a Connection disconnects when told to, a
// ScopedConnection also when it goes out of scope. Handlers may connect or disconnect during an Invoke: a
// handler added during it is not called by that Invoke, a handler removed during it is not called again.
template <class... Args>
class Event {
  struct Slot {
    std::function<void(Args...)> fn;
    bool connected = true;
  };
  struct Slots {
    std::vector<std::shared_ptr<Slot>> list;
    int depth = 0;  // nested Invokes in progress; entries are pruned only at depth 0
  };

 public:
  class Connection {
   public:
    Connection() = default;
    void Disconnect() {
      if (auto s = slot.lock()) s->connected = false;
      slot.reset();
    }
    bool Connected() const {
      auto s = slot.lock();
      return s && s->connected;
    }

   private:
    friend class Event;
    explicit Connection(std::weak_ptr<Slot> s) : slot(std::move(s)) {}
    std::weak_ptr<Slot> slot;
  };

  // Disconnects itself when destroyed; move-only.
  class ScopedConnection {
   public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection(std::move(other.connection)) {
      other.connection = Connection();
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
      if (this != &other) {
        connection.Disconnect();
        connection = std::move(other.connection);
        other.connection = Connection();
      }
      return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection.Disconnect(); }
    void Disconnect() { connection.Disconnect(); }

   private:
    Connection connection;
  };

  Connection Connect(std::function<void(Args...)> fn) {
    auto slot = std::make_shared<Slot>(Slot{std::move(fn)});
    slots->list.push_back(slot);
    return Connection(slot);
  }

  void Invoke(Args... args) {
    auto keep = slots;  // the event may be destroyed by a handler
    const size_t n = keep->list.size();
    ++keep->depth;
    for (size_t i = 0; i < n; ++i) {
      auto slot = keep->list[i];
      if (slot->connected) slot->fn(args...);
    }
    if (--keep->depth == 0) std::erase_if(keep->list, [](const auto& s) { return !s->connected; });
  }

  bool HasHandlers() const {
    for (const auto& s : slots->list)
      if (s->connected) return true;
    return false;
  }
  void Clear() {
    for (auto& s : slots->list) s->connected = false;
    if (slots->depth == 0) slots->list.clear();
  }

 private:
  std::shared_ptr<Slots> slots = std::make_shared<Slots>();
};

}  // namespace tr
