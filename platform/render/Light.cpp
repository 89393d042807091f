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

}  // namespace tr
