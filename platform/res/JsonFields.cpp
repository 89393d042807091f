/*
 * Fills C++ fields from a JSON object and reports the first thing that does not fit. The owner of
 * the fields calls Visit once per field, Visit hands a key that is present to Read, and Read
 * converts by the field's type, recursing for lists and using a nested reader for structs. Finish
 * comes last and turns keys that nobody visited into an error. Once an error is recorded, later
 * visits do nothing, so the target may be left partly filled and the caller must check error().
 */
#include "platform/res/JsonFields.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace tr {
namespace {
// The length must match exactly. On failure out may already hold some elements, which is why
// callers read into a local array and assign only on success.
template <int N>
bool ReadFloats(const nlohmann::json& j, float (&out)[N]) {
  if (!j.is_array() || j.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return false;
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

// Keeps error messages to one readable line: a dump of 41 characters or more becomes its first 37
// plus "...", 40 in all.
std::string Short(const nlohmann::json& j) {
  std::string s = j.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}
}  // namespace

// Writes out only on success. "#FF8000" gives (1, 0.502, 0, 1): each pair of digits is divided by
// 255, and a missing alpha pair means opaque.
bool ParseColor(const nlohmann::json& j, glm::vec4& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Checked up front because strtol would also take a sign or a leading space, and would read a
    // bad digit as the end of the number.
    if (!std::all_of(s.begin() + 1, s.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return false;
    auto byte = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.f;
    };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    return true;
  }
  // Array components are taken as they are, not divided by 255, so full red is [1, 0, 0]. A
  // three-element array gets 1 as its fourth component.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  return false;
}

// A key that is absent leaves the field at its current value, which is how defaults work. A value
// that is not an object is passed over here and reported by Finish.
void JsonFieldReader::Visit(std::string_view name, FieldValue field) {
  if (!firstError.empty() || !json.is_object()) return;
  auto it = json.find(name);
  if (it == json.end()) return;
  seen.emplace(name);
  Read(*it, field, where + " field '" + std::string(name) + "'");
}

void JsonFieldReader::Finish() {
  if (!firstError.empty()) return;
  if (!json.is_object()) {
    // Null stands for "no fields" and is accepted; a list, string or number is not.
    if (!json.is_null()) firstError = where + ": expected an object of fields, got " + Short(json);
    return;
  }
  // Catches misspelt names, which would otherwise silently leave the default in place.
  for (auto it = json.begin(); it != json.end(); ++it)
    if (!seen.contains(it.key())) {
      firstError = where + ": unknown field '" + it.key() + "'";
      return;
    }
}

void JsonFieldReader::Fail(const std::string& at, const std::string& expected, const nlohmann::json& got) {
  // Keeps the first message, so code below may call Fail again with a vaguer one without hiding
  // the precise one.
  if (firstError.empty()) firstError = at + ": expected " + expected + ", got " + Short(got);
}

void JsonFieldReader::Read(const nlohmann::json& j, FieldValue field, const std::string& at) {
  // The lambda is compiled once per field type and keeps just the matching branch. A type added to
  // FieldValue without a branch here still compiles, but its values are ignored.
  std::visit(
      [&](auto&& f) {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, int*>) {
          // 3 is accepted and 3.0 is not, since JSON with a decimal point parses as a float.
          if (j.is_number_integer())
            *f = j.get<int>();
          else
            Fail(at, "an integer", j);
        } else if constexpr (std::is_same_v<F, float*>) {
          if (j.is_number())
            *f = j.get<float>();
          else
            Fail(at, "a number", j);
        } else if constexpr (std::is_same_v<F, bool*>) {
          if (j.is_boolean())
            *f = j.get<bool>();
          else
            Fail(at, "true or false", j);
        } else if constexpr (std::is_same_v<F, std::string*>) {
          if (j.is_string())
            *f = j.get<std::string>();
          else
            Fail(at, "a string", j);
        } else if constexpr (std::is_same_v<F, glm::vec2*>) {
          float v[2];
          if (ReadFloats<2>(j, v))
            *f = {v[0], v[1]};
          else
            Fail(at, "[x, y]", j);
        } else if constexpr (std::is_same_v<F, glm::vec3*>) {
          float v[3];
          if (ReadFloats<3>(j, v))
            *f = {v[0], v[1], v[2]};
          else
            Fail(at, "[x, y, z]", j);
        } else if constexpr (std::is_same_v<F, glm::vec4*>) {
          // Shares the colour parser, so a plain vec4 may also be written as a hex string or as
          // three numbers with w = 1.
          if (!ParseColor(j, *f)) Fail(at, "[x, y, z, w] or a colour \"#RRGGBB\"", j);
        } else if constexpr (std::is_same_v<F, glm::quat*>) {
          // The element count decides the meaning: three are Euler angles, four a quaternion. JSON
          // puts w last while this constructor takes it first, so [0, 0, 0, 1] becomes quat(1, 0,
          // 0, 0), the identity.
          float e[3];
          float q[4];
          if (ReadFloats<3>(j, e))
            *f = Transform::FromEuler({e[0], e[1], e[2]});
          else if (ReadFloats<4>(j, q))
            *f = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
          else
            Fail(at, "Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]", j);
        } else if constexpr (std::is_same_v<F, EnumField>) {
          if (j.is_string()) {
            // The stored value is the name's position in the list: with names {"A", "B", "C"}, "B"
            // sets 1. The names must therefore follow the enumeration's order, counted from 0.
            const auto name = j.get<std::string>();
            auto pos = std::find(f.names.begin(), f.names.end(), name);
            if (pos != f.names.end())
              f.set(f.value, static_cast<int>(pos - f.names.begin()));
            else {
              std::string all;
              for (const char* n : f.names) all += (all.empty() ? "" : ", ") + std::string(n);
              Fail(at, "one of " + all, j);
            }
          } else if (j.is_number_integer()) {
            f.set(f.value, j.get<int>());
          } else {
            Fail(at, "an enumeration name", j);
          }
        } else if constexpr (std::is_same_v<F, ObjectRefField>) {
          if (j.is_null()) {
            f.ref->Reset();
          } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
            const auto id = j["ref"].get<std::string>();
            // The empty iterator only gives found a type when there is no id table; the ids test
            // below keeps it from being compared or followed.
            auto found = ids ? ids->objects.find(id) : decltype(ids->objects.end()){};
            // An object's id is tried first; a component's id then refers to the object that
            // carries it.
            if (ids && found != ids->objects.end())
              *f.ref = found->second->Self();
            else if (ids && ids->components.contains(id))
              *f.ref = ids->components.at(id)->object().Self();
            else
              Fail(at, "a reference to an existing id", j);
          } else {
            Fail(at, "{\"ref\": \"id\"} or null", j);
          }
        } else if constexpr (std::is_same_v<F, ComponentRefField>) {
          if (j.is_null()) {
            f.assign(f.ref, nullptr);
          } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
            const auto id = j["ref"].get<std::string>();
            bool ok = false;
            if (ids) {
              if (auto c = ids->components.find(id); c != ids->components.end()) {
                // The assign callback decides whether the component suits the field and returns
                // false if not.
                ok = f.assign(f.ref, c->second);
                if (!ok) Fail(at, std::string("a component of type ") + f.typeName, j);
              } else if (auto o = ids->objects.find(id); o != ids->objects.end()) {
                // An object id picks its first component of the field's type.
                for (const auto& comp : o->second->components())
                  if ((ok = f.assign(f.ref, comp.get()))) break;
                if (!ok) Fail(at, std::string("an object with a component of type ") + f.typeName, j);
              }
            }
            // Reports an id found in neither table, or no table at all. After one of the type
            // errors above it changes nothing, as the first message stays.
            if (!ok) Fail(at, "a reference to an existing id", j);
          } else {
            Fail(at, "{\"ref\": \"id\"} or null", j);
          }
        } else if constexpr (std::is_same_v<F, TemplateField>) {
          if (j.is_null()) {
            f.path->clear();
          } else if (j.is_string()) {
            *f.path = j.get<std::string>();
            // The check is optional and runs after the path is stored; null skips it.
            if (checkTemplate)
              if (auto err = checkTemplate(*f.path); !err.empty() && firstError.empty())
                firstError = at + ": " + err;
          } else {
            Fail(at, "a template path", j);
          }
        } else if constexpr (std::is_same_v<F, AssetField>) {
          if (j.is_null() || j.is_string()) {
            *f.path = j.is_null() ? std::string() : j.get<std::string>();
            // The path has to be stored before resolve runs, because an AssetRef loads whatever
            // its path says. Null becomes an empty path and still goes through resolve, which
            // drops an asset held from before.
            std::string err;
            if (!f.resolve(f.ref, err) && firstError.empty()) firstError = at + ": " + err;
          } else {
            Fail(at, "an asset path", j);
          }
        } else if constexpr (std::is_same_v<F, StructField>) {
          // The nested reader keeps its own record of seen keys, so an unknown key is caught at
          // the level where it stands. Its location starts from at, giving messages such as "...
          // field 'a' field 'b': expected a number".
          JsonFieldReader nested(j, ids, at, checkTemplate);
          f.visit(f.value, nested);
          nested.Finish();
          if (!nested.error().empty() && firstError.empty()) firstError = nested.error();
        } else if constexpr (std::is_same_v<F, ListField>) {
          if (!j.is_array()) {
            Fail(at, "a list", j);
            return;
          }
          // Sized before any element is read, so that each index has a slot to read into. The loop
          // stops at the first bad element, which the message names by position, as in "field
          // 'items'[2]".
          f.resize(f.list, j.size());
          for (size_t i = 0; i < j.size() && firstError.empty(); ++i)
            Read(j[i], f.at(f.list, i), at + "[" + std::to_string(i) + "]");
        }
      },
      static_cast<FieldValue::variant&>(field));
}

}  // namespace tr
