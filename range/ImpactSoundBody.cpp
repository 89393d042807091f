/*
 * Picks a random clip from the list for the surface's body type and plays it through VSound.
 */
#include "range/ImpactSoundBody.h"

#include "platform/core/Random.h"
#include "range/VSound.h"

namespace tenring {

const std::vector<std::string>& ImpactSoundBody::Sounds(BodyType type) {
  static const std::array<std::vector<std::string>, 4> sounds{{
      {"impact_01", "impact_02", "impact_03"},
      {"impact_glass_02", "impact_glass_03"},
      {"impact_metal_01", "impact_metal_02", "impact_metal_03"},
      {"impact_wood_01", "impact_wood_02", "impact_wood_03"},
  }};
  // A value outside the enum, even a negative one, falls back to the Default list.
  const auto index = static_cast<size_t>(type);
  return sounds[index < sounds.size() ? index : 0];
}

void ImpactSoundBody::PlayImpactSound() {
  const auto& clips = Sounds(bodyType);
  // Range has to leave out its upper bound here: the two Glass clips allow pick 0 or 1.
  const int pick = tr::Random::Range(0, static_cast<int>(clips.size()));
  VSound::Play(clips[static_cast<size_t>(pick)], false, true, true, 1.f);
}

}  // namespace tenring
