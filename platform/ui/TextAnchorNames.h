/*
 * Lists the nine alignment names row by row, upper to lower, each row running left, center, right.
 */
#pragma once
#include <array>

#include "platform/core/Fields.h"
#include "platform/ui/text/TextLayout.h"

// Authored names of text and layout alignments.
template <>
struct tr::EnumNames<tr::TextAnchor> {
  static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
