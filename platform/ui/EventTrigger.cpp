/*
 * Gives an object's EventTrigger, adding one at need, so repeated calls share it.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Object.h"

namespace tr::ui {

EventTrigger& EventTrigger::Of(Object& object) {
  if (auto* t = object.GetComponent<EventTrigger>()) return *t;
  return *object.AddComponent<EventTrigger>();
}

}  // namespace tr::ui
