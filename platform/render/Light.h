#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace tr {

enum class LightType { Directional, Point, Spot };

// A light. Directional lights shine along their object's forward (+Z) everywhere; point and spot
// lights fall off to nothing at range (world units); a spot's cone is spotAngle degrees wide.
// Switch one off by disabling it or deactivating its object.
// The scene's key light casts shadows: the first enabled directional or spot light with shadows
// on (the default, so a scene's sun casts without saying so).
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color{1.f};
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;
  bool shadows = true;

  void Fields(FieldVisitor& f) override {
    f("type", type);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
    f("shadows", shadows);
  }
  void OnEnable() override;
  void OnDisable() override;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& Enabled();
  // The light that casts this frame's shadows; nullptr when none may.
  static Light* ShadowCaster();
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::LightType> {
  static constexpr std::array names{"Directional", "Point", "Spot"};
};
