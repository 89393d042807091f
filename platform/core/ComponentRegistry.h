#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Component.h"

namespace tr {

// Component types by authored name, so scenes and templates can name them. The game registers
// each of its types once at start-up; copies of objects use the same factories.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register(std::string name) {
    Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  static void Add(std::string name, std::type_index type, Factory factory);
  // nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static const std::string& NameOf(std::type_index type);            // "" when unregistered
  static std::unique_ptr<Component> CreateLike(const Component& c);  // same type, default fields
};

}  // namespace tr
