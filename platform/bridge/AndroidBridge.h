#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace tr::bridge {

// What a Java call raises on a phone when the class, field or method is missing, or when there is
// no Java side at all. Callers that may run anywhere catch it.
class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reference to a Java object: instance methods called by name, with no argument or one string.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual void Call(const std::string& method) = 0;
  virtual void Call(const std::string& method, const std::string& arg) = 0;
};

// The Java side of the app. Messages back from it travel through Messages (Messages.h).
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // A static string field of a named class; BridgeError when the class or the field is missing.
  virtual std::string GetStaticString(const std::string& className, const std::string& field) = 0;
  // A static object field of a named class; BridgeError when missing.
  virtual std::shared_ptr<JavaObject> GetStaticObject(const std::string& className,
                                                      const std::string& field) = 0;

  // The side the game talks to; nullptr when there is none (every access then raises BridgeError).
  static AndroidBridge* Current();
  static void SetCurrent(AndroidBridge* bridge);
  // Through Current(), raising BridgeError when there is no Java side.
  static std::string StaticString(const std::string& className, const std::string& field);
  static std::shared_ptr<JavaObject> StaticObject(const std::string& className, const std::string& field);
};

}  // namespace tr::bridge
