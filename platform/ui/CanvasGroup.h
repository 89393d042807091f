#pragma once
#include "platform/core/Component.h"

namespace tr::ui {

// Fades and gates a whole subtree: its alpha multiplies the alpha of every graphic below (and
// of the groups below), interactable false disables the selectables below, blocksRaycasts false
// lets pointers pass through the graphics below. ignoreParentGroups stops the groups above from
// taking part.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldVisitor& f) override {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
  }

  // Whether the groups of object and its ancestors allow interaction.
  static bool GroupsAllowInteraction(const Object& object);
};

}  // namespace tr::ui
