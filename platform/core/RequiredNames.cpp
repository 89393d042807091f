/*
 * Warns about names that components ask for and that no loaded content carries. Kinds and per-type
 * needs are held in one registry shared by the whole program; CheckScene walks a scene, finds the
 * needs of each component by its type and puts each one to the probe of its kind. Registrations
 * made after a check count only for later checks.
 */
#include "platform/core/RequiredNames.h"

#include <cassert>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace tr {
namespace {

struct Kind {
  std::string noun;
  std::function<RequiredNames::Probe()> makeProbe;
};

struct Registry {
  std::unordered_map<std::string, Kind> kinds;
  std::unordered_map<std::type_index, std::function<void(const Component&, RequiredNames::Needs&)>> needs;
};

// Built on first use, so a registration made during static initialisation already finds it ready.
Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

void RequiredNames::AddKind(std::string kind, std::string noun, std::function<Probe()> makeProbe) {
  Get().kinds[std::move(kind)] = Kind{std::move(noun), std::move(makeProbe)};
}

void RequiredNames::Set(std::type_index type, NeedsOf needsOf) {
  Get().needs[type] = std::move(needsOf);
}

void RequiredNames::Clear() {
  Get().kinds.clear();
  Get().needs.clear();
}

RequiredNames::Probe RequiredNames::Among(std::unordered_set<std::string> names) {
  return [names = std::move(names)](std::string_view name) { return names.contains(std::string(name)); };
}

void RequiredNames::CheckScene(const Scene& scene) {
  Registry& registry = Get();
  if (registry.needs.empty()) return;
  std::unordered_map<std::string, Probe> probes;  // made on the first question of each kind
  std::set<std::string> told;                     // type, kind and name: one line each
  Needs needs;
  auto check = [&](const Component& c, const Need& need) {
    auto kind = registry.kinds.find(need.kind);
    if (kind == registry.kinds.end()) {
      // Where NDEBUG removes the assert, the need is skipped without a warning.
      assert(!"a component wants a kind of name that nobody registered");
      return;
    }
    auto probe = probes.find(need.kind);
    if (probe == probes.end()) probe = probes.emplace(need.kind, kind->second.makeProbe()).first;
    if (probe->second(need.name)) return;
    const std::string& type = c.TypeName();
    // The newlines keep the parts apart: without them type 'AB' with kind 'c' and type 'A' with
    // kind 'Bc' would share a key.
    if (!told.insert(type + '\n' + need.kind + '\n' + need.name).second) return;
    LogWarning("Scene '" + scene.name() + "': " + type + " wants " + kind->second.noun + " named '" +
               need.name + "', and none is loaded");
  };
  for (Object* root : scene.GetRootObjects())
    root->VisitTree(true, [&](const Object& o) {
      for (const auto& c : o.components()) {
        const Component& component = *c;  // typeid of a reference: no side effect to evaluate
        // The match is on the exact dynamic type, so needs declared for a base class are not found
        // for a derived component.
        auto wants = registry.needs.find(typeid(component));
        if (wants == registry.needs.end()) continue;
        // One vector serves the whole walk and declarations append to it, so the previous
        // component's needs must go first.
        needs.clear();
        wants->second(*c, needs);
        for (const Need& need : needs) check(*c, need);
      }
      return true;
    });
}

}  // namespace tr
