/*
 * Climbs from an object through its ancestors and answers false at the first enabled group that is
 * not interactable.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Object.h"

namespace tr::ui {

bool CanvasGroup::GroupsAllowInteraction(const Object& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->object().components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    // Acts after the whole object is checked, so its other groups still count.
    if (stop) break;
  }
  return true;
}

}  // namespace tr::ui
