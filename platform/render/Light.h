#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace tr {

enum class LightType { Directional, Point, Spot };

// A light. Directional lights shine along their object's forward (+Z) everywhere; point and spot
// lights fall off to nothing at range (world units); a spot's cone is spotAngle degrees wide.
// Switch one off by disabling it or deactivating its object.
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color{1.f};
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;

  void Fields(FieldVisitor& f) override {
    f("type", type);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
  }
  void OnEnable() override;
  void OnDisable() override;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& Enabled();
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::LightType> {
  static constexpr std::array names{"Directional", "Point", "Spot"};
};
