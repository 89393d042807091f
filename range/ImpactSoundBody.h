#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace tenring {

// Gives a surface the sound a bullet makes when it hits it.
class ImpactSoundBody : public tr::Component {
 public:
  enum class BodyType { Default = 0, Glass = 1, Metal = 2, Wood = 3 };

  BodyType bodyType = BodyType::Default;

  // The clip names of each body type, in BodyType order.
  static const std::vector<std::string>& Sounds(BodyType type);

  // Plays one of the body type's clips, chosen at random.
  void PlayImpactSound();

  void Fields(tr::FieldVisitor& f) override { f("bodyType", bodyType); }
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::ImpactSoundBody::BodyType> {
  static constexpr std::array names{"Default", "Glass", "Metal", "Wood"};
};
