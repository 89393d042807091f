#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace tr::bridge {

// A component that takes text messages from the Java side: ReceiveMessage returns whether it has
// a method of that name (and ran it).
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual bool ReceiveMessage(std::string_view method, const std::string& text) = 0;
};

// Text messages to a named object's method. Send may be called from any thread; the messages are
// delivered on the main thread at the start of the next frame (never the frame they were sent in,
// whichever system sent them), in the order sent, to the first active object of that name. One
// instance takes part in the frame while it lives.
class Messages : public EngineSystem {
 public:
  Messages();
  ~Messages() override;
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;

  static void Send(std::string objectName, std::string method, std::string text);
  // Messages sent and not yet delivered.
  static size_t Pending();
  static void Clear();

  void DispatchInput() override;
  // Delivers one message now; false (and one log line) when no object or method takes it.
  static bool Deliver(const std::string& objectName, const std::string& method, const std::string& text);

 private:
  struct Message {
    std::string objectName, method, text;
    std::int64_t frame = 0;  // the frame it was sent in
  };
  static std::mutex& Lock();
  static std::vector<Message>& Queue();
};

}  // namespace tr::bridge
