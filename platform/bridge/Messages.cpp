/*
 * Send stamps each message with the current frame and appends it to one mutex-guarded queue;
 * DispatchInput takes the due ones off the front and hands each to Deliver, which offers it to the
 * named object's components. The queue is static, so messages can be sent before an instance
 * exists and wait until one takes part in the frame.
 */
#include "platform/bridge/Messages.h"

#include <algorithm>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tr::bridge {

namespace {
std::thread::id mainThread = std::this_thread::get_id();
}  // namespace

Messages::Messages() {
  // Send compares against this thread to decide whether it may read the frame count, so the
  // instance must be built on the main thread.
  mainThread = std::this_thread::get_id();
  Engine::Get().AddSystem(this);
}

Messages::~Messages() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
}

std::mutex& Messages::Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<Messages::Message>& Messages::Queue() {
  static std::vector<Message> queue;
  return queue;
}

void Messages::Send(std::string objectName, std::string method, std::string text) {
  // Off the main thread the frame is not ours to read: such a message goes at the next frame's start.
  const std::int64_t frame = std::this_thread::get_id() == mainThread ? Time::frameCount() : 0;
  std::lock_guard guard(Lock());
  Queue().push_back({std::move(objectName), std::move(method), std::move(text), frame});
}

size_t Messages::Pending() {
  std::lock_guard guard(Lock());
  return Queue().size();
}

void Messages::Clear() {
  std::lock_guard guard(Lock());
  Queue().clear();
}

void Messages::DispatchInput() {
  std::vector<Message> due;
  {
    // The lock covers only the removal. It is not recursive, so a receiver that called Send during
    // delivery would deadlock if it were still held.
    std::lock_guard guard(Lock());
    auto& queue = Queue();
    // Stops at the first message from this frame. In frame 10, stamps 9, 0, 10, 0 deliver the
    // first two; the last waits behind the 10, which keeps the order.
    const auto sentEarlier = std::find_if(queue.begin(), queue.end(),
                                          [](const Message& m) { return m.frame >= Time::frameCount(); });
    due.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(sentEarlier));
    queue.erase(queue.begin(), sentEarlier);
  }
  // A receiver may send again: that message waits for the next frame.
  for (const Message& m : due) Deliver(m.objectName, m.method, m.text);
}

bool Messages::Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
  Object* target = FindObject(objectName);
  if (!target) {
    LogWarning("bridge: no active object '" + objectName + "' for " + method + "(\"" + text + "\"); dropped");
    return false;
  }
  // Disabled components are passed over, and the first one that accepts the method ends the
  // search.
  for (const auto& c : target->components())
    if (auto* receiver = dynamic_cast<MessageReceiver*>(c.get());
        receiver && c->isActiveAndEnabled() && receiver->ReceiveMessage(method, text))
      return true;
  LogWarning("bridge: '" + objectName + "' has no method " + method + "; message dropped");
  return false;
}

}  // namespace tr::bridge
