/*
 * Maps component types to names and factories in both directions, so that an object can be built
 * from a name or as a fresh instance of an existing component's type. Add fills all three maps
 * together; lookups that find nothing give null or an empty name.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>

namespace tr {
namespace {
struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::type_index, ComponentRegistry::Factory> byType;
};
Registry& Get() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  auto& r = Get();
  r.names[type] = name;
  r.byType[type] = factory;
  // The moves come last because the lines above still copy from both.
  r.byName[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& r = Get();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
  return Get().byName.find(name) != Get().byName.end();
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
  static const std::string none;
  auto& r = Get();
  auto it = r.names.find(type);
  return it == r.names.end() ? none : it->second;
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) {
  auto& r = Get();
  // typeid on a polymorphic reference gives the derived type, not Component.
  auto it = r.byType.find(typeid(c));
  return it == r.byType.end() ? nullptr : it->second();
}

}  // namespace tr
