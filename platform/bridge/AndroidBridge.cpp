/*
 * Keeps one process-wide, non-owning pointer to the Java side and forwards static field lookups to
 * it, turning an absent bridge into BridgeError.
 */
#include "platform/bridge/AndroidBridge.h"

namespace tr::bridge {
namespace {
AndroidBridge* current = nullptr;

AndroidBridge& Require() {
  if (!current) throw BridgeError("no Java side in this process");
  return *current;
}
}  // namespace

AndroidBridge* AndroidBridge::Current() {
  return current;
}

void AndroidBridge::SetCurrent(AndroidBridge* bridge) {
  current = bridge;
}

std::string AndroidBridge::StaticString(const std::string& className, const std::string& field) {
  return Require().GetStaticString(className, field);
}

std::shared_ptr<JavaObject> AndroidBridge::StaticObject(const std::string& className,
                                                        const std::string& field) {
  auto object = Require().GetStaticObject(className, field);
  // A lookup may succeed and still yield null; raising here lets callers use the result without a
  // check of their own.
  if (!object) throw BridgeError(className + "." + field + " is null");
  return object;
}

}  // namespace tr::bridge
