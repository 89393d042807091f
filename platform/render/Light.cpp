/*
 * Keeps a registry of enabled lights, filled by OnEnable and emptied by OnDisable, and searches it
 * in enabling order for the light that casts shadows.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace tr {
namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

void Light::OnEnable() {
  List().push_back(this);
}
void Light::OnDisable() {
  std::erase(List(), this);
}
const std::vector<Light*>& Light::Enabled() {
  return List();
}

Light* Light::ShadowCaster() {
  for (Light* l : List())
    if (l->shadows && l->type != LightType::Point && l->intensity > 0.f) return l;
  return nullptr;
}

}  // namespace tr
