#pragma once
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tr::ui {

// dynamic_cast answers by comparing type names, and the UI asks it for every component of every
// object several times per input frame. As<T> asks once per concrete type and remembers the
// answer (the offset of the T part, or none). The components have no virtual bases, so the offset
// is the same for every object of a type. Main thread only.
template <class T>
T* As(Component* c) {
  if (!c) return nullptr;
  static std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> known;
  static constexpr std::ptrdiff_t NONE = PTRDIFF_MAX;
  const std::type_info* type = &typeid(*c);
  for (const auto& [t, offset] : known)
    if (t == type)
      return offset == NONE ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  T* cast = dynamic_cast<T*>(c);
  known.emplace_back(type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : NONE);
  return cast;
}

// The first T of o that is not being destroyed, as Object::GetComponent finds it.
template <class T>
T* FirstOf(const Object& o) {
  for (const auto& c : o.components())
    if (T* t = As<T>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

}  // namespace tr::ui
