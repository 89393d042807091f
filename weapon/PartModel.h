#pragma once
#include <array>
#include <string>

#include "platform/core/Fields.h"

namespace tenring {

// The groups of fittable parts. GameMode names it GameMode::GroupPart; it lives here so that a
// weapon's slots can name their group without the game mode.
enum class GroupPart { none = 0, laser = 1, magazine = 2, silencer = 3, scope = 4, grip = 5, camo = 6 };

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::GroupPart> {
  static constexpr std::array names{"none", "laser", "magazine", "silencer", "scope", "grip", "camo"};
};
