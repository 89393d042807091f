#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/res/Assets.h"

namespace tr {

class Scene;

// A field that refers to a template (a copyable object tree) by asset path.
struct TemplateRef {
  std::string path;
  bool IsSet() const { return !path.empty(); }
};
inline FieldValue MakeField(TemplateRef& ref) {
  return TemplateField{&ref.path};
}

// Loading scenes and templates from JSON, and copying templates and live objects.
//
// An object: {"id", "name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//   "scale", "components": [{"type", "id", "enabled", "fields": {...}}], "children": [...]}
// or a copy of a template: {"template": "templates/x.json", "name", "position", ...}.
// A scene: {"name", "objects": [...]}. A template: {"root": {object}}.
// References inside a file: {"ref": "id"} names an object or component by its "id".
class Templates {
 public:
  // The engine's scene builder: fills scene from the JSON file at path; returns "" or an error.
  static std::string BuildScene(Scene& scene, const std::string& path);
  // Builds objects from a scene description held in memory (tests); file names it in errors.
  static std::string BuildSceneFromJson(const nlohmann::json& description, const std::string& file);
  // Checks that a template loads (and caches it).
  static Loaded<bool> Preload(std::string_view path);

  // A copy of a template under parent (nullptr: a root of the active scene). The copy's root gets
  // an identity local pose and unit scale unless keepLocalPose. nullptr (and a log line) on error.
  static Object* Instantiate(std::string_view path, Transform* parent = nullptr, bool keepLocalPose = false);
  static Object* Instantiate(const TemplateRef& ref, Transform* parent = nullptr,
                             bool keepLocalPose = false) {
    return Instantiate(ref.path, parent, keepLocalPose);
  }
  // A copy of a live object; references inside the copied tree point into the copy.
  static Object* Instantiate(const Object& original, Transform* parent = nullptr,
                             bool worldPositionStays = false);

  static void Clear();
};

// Copies every authored field from one component to another of the same type.
void CopyFields(Component& to, Component& from);

}  // namespace tr
