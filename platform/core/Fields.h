#pragma once
#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"

namespace tr {

class Object;
class Component;
class FieldVisitor;
struct FieldValue;

// Colours are linear RGBA in [0, 1]. Authored as [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
using Color = glm::vec4;

// Names of an enumeration's members, in value order, for authoring: specialise per enum.
//   template <> struct tr::EnumNames<Weapon::TypeWeapon> { static constexpr std::array names{"pistol", ...};
//   };
template <class E>
struct EnumNames;

// One authored field, seen through a type-erased view. The loader, the copier and the inspector
// all work on these, so a component declares its fields once, in Fields().
struct EnumField {
  void* value;
  int (*get)(const void* value);
  void (*set)(void* value, int v);
  std::span<const char* const> names;
};
struct ObjectRefField {
  Ref<Object>* ref;
};
struct ComponentRefField {
  void* ref;
  bool (*assign)(void* ref, Component* c);  // false when c is not of the field's type
  Component* (*get)(const void* ref);
  const char* typeName;  // for error messages
};
// A reference to a template (a copyable object tree) by asset path.
struct TemplateField {
  std::string* path;
};
// A reference to a data asset by path; resolve loads (and caches) it.
struct AssetField {
  void* ref;
  std::string* path;
  bool (*resolve)(void* ref, std::string& error);
  void (*copy)(void* to, const void* from);
};
// A plain record with a Fields(FieldVisitor&) member.
struct StructField {
  void* value;
  void (*visit)(void* value, FieldVisitor& visitor);
};
struct ListField {
  void* list;
  size_t (*size)(const void* list);
  void (*resize)(void* list, size_t n);
  FieldValue (*at)(void* list, size_t i);
};

struct FieldValue : std::variant<int*, float*, bool*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*,
                                 glm::quat*, EnumField, ObjectRefField, ComponentRefField, TemplateField,
                                 AssetField, StructField, ListField> {
  using variant::variant;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, FieldValue field) = 0;

  template <class T>
  void operator()(std::string_view name, T& value);
};

// ---- how each C++ type is seen as a field ----
inline FieldValue MakeField(int& v) {
  return &v;
}
inline FieldValue MakeField(float& v) {
  return &v;
}
inline FieldValue MakeField(bool& v) {
  return &v;
}
inline FieldValue MakeField(std::string& v) {
  return &v;
}
inline FieldValue MakeField(glm::vec2& v) {
  return &v;
}
inline FieldValue MakeField(glm::vec3& v) {
  return &v;
}
inline FieldValue MakeField(glm::vec4& v) {
  return &v;
}
inline FieldValue MakeField(glm::quat& v) {
  return &v;
}
inline FieldValue MakeField(Ref<Object>& v) {
  return ObjectRefField{&v};
}

template <class E>
requires std::is_enum_v<E> FieldValue MakeField(E& v) {
  return EnumField{&v, [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); },
                   [](void* p, int x) { *static_cast<E*>(p) = static_cast<E>(x); },
                   std::span<const char* const>(EnumNames<E>::names)};
}

template <class T>
requires std::is_base_of_v<Component, T> FieldValue MakeField(Ref<T>& v) {
  return ComponentRefField{&v,
                           [](void* p, Component* c) {
                             if (!c) {
                               static_cast<Ref<T>*>(p)->Reset();
                               return true;
                             }
                             auto* typed = dynamic_cast<T*>(c);
                             if (!typed) return false;
                             *static_cast<Ref<T>*>(p) = typed->template SelfAs<T>();
                             return true;
                           },
                           [](const void* p) -> Component* { return static_cast<const Ref<T>*>(p)->Get(); },
                           typeid(T).name()};
}

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
}
&&!std::is_base_of_v<Component, T>;

template <HasFields T>
FieldValue MakeField(T& v) {
  return StructField{&v, [](void* p, FieldVisitor& vis) { static_cast<T*>(p)->Fields(vis); }};
}

template <class T>
FieldValue MakeField(std::vector<T>& v);

template <class T>
concept FieldType = requires(T& t) {
  { MakeField(t) } -> std::same_as<FieldValue>;
};

template <class T>
FieldValue MakeField(std::vector<T>& v) {
  using Vec = std::vector<T>;
  return ListField{&v, [](const void* p) { return static_cast<const Vec*>(p)->size(); },
                   [](void* p, size_t n) { static_cast<Vec*>(p)->resize(n); },
                   [](void* p, size_t i) -> FieldValue { return MakeField((*static_cast<Vec*>(p))[i]); }};
}

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
  Visit(name, MakeField(value));
}

}  // namespace tr
