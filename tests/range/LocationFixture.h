#pragma once
#include <string>

#include "platform/render/Light.h"
#include "ui/VStateAnimator.h"

namespace tenring::test {

// A location of a range type in JSON: three targets (state animators "target_" + i with a raised
// pose 0 and a lowered pose 1, each with a zone collider), a main light "Main", spot lights "S" + i
// (spots of them) and the operator. A CANS location instead carries a can shelf of twelve points
// (see CansShelf).
inline std::string CansShelf(int points, const std::string& templ = "templates/cans/tin.json") {
  std::string spawns;
  for (int i = 0; i < points; ++i)
    spawns += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
              std::to_string(i * 4) + ", 0, 0]}";
  return R"({"name": "Range", "components": [{"type": "CansManager", "fields": {
      "canSpawns": {"ref": "row"}, "canTemplates": [")" +
         templ + R"("]}}], "children": [
      {"name": "Shelf", "tag": "Stand", "position": [20, 0, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [100, 1, 5]}}]},
      {"name": "Row", "id": "row", "position": [0, 3, 0], "children": [)" +
         spawns + "]}]}";
}

inline std::string Location(const std::string& rangeType, int spots = 3) {
  std::string targets, lights, refs, lightRefs;
  const bool cans = rangeType == "CANS";
  for (int i = 0; i < 3 && !cans; ++i) {
    const std::string n = std::to_string(i);
    targets += R"({"name": "T)" + n + R"(", "position": [)" + std::to_string(i * 10) +
               R"(, 0, 50], "components": [{"type": "VStateAnimator", "id": "t)" + n +
               R"(", "fields": {"nameObj": "target_)" + n +
               R"(", "stateList": [{"rot": [0, 0, 0]}, {"rot": [-90, 0, 0]}, {"rot": [-90, 0, 0]}]}}],
               "children": [{"name": "10", "tag": "target", "components": [{"type": "BoxCollider"}]}]},)";
    refs += std::string(i ? "," : "") + R"({"ref": "t)" + n + R"("})";
  }
  for (int i = 0; i < spots && !cans; ++i) {
    const std::string n = std::to_string(i);
    lights += R"({"name": "S)" + n + R"(", "components": [{"type": "Light", "id": "s)" + n +
              R"(", "fields": {"type": "Spot"}}]},)";
    lightRefs += std::string(i ? "," : "") + R"({"ref": "s)" + n + R"("})";
  }
  return R"({"name": "loc", "objects": [)" + targets + lights + (cans ? CansShelf(12) + "," : "") +
         R"({"name": "Main", "components": [{"type": "Light", "id": "main"}]},
     {"name": "Location", "components": [{"type": "TargetsAnimatorOperator", "fields": {
       "rangeType": ")" +
         rangeType + R"(", "vStateAnimators": [)" + refs + R"(], "mainLight": {"ref": "main"},
       "targetLights": [)" +
         lightRefs + "]}}]}]}";
}

// Whether the light of this name is switched on.
inline bool On(const std::string& name) {
  for (tr::Light* l : tr::Light::Enabled())
    if (l->name() == name) return true;
  return false;
}

// The location's lights as '1' (on) and '0': Main, S0, S1, S2.
inline std::string LightsOn() {
  std::string s;
  for (const char* n : {"Main", "S0", "S1", "S2"}) s += On(n) ? '1' : '0';
  return s;
}

// The state of the target animator "target_" + i.
inline float State(int i) {
  return VStateAnimator::FindAnimator("target_" + std::to_string(i))->stateValue;
}

}  // namespace tenring::test
