/*
 * Supplies the text names of the easing curves as one compile-time array.
 */
#pragma once
#include <array>

#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"

// Easing curves are authored by the names written in Ease.h ("OutQuad", "InOutSine", ...).
template <>
struct tr::EnumNames<tr::Ease> {
  // The strings stand without enum values beside them, so order matters: a name inserted midway
  // moves each later one by an index, and the deduced length raises no objection.
  static constexpr std::array names{
      "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash"};
};
