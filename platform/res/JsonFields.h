#pragma once
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"

namespace tr {

class Object;
class Component;

// Ids of one file's objects and components, for {"ref": "id"} fields.
struct JsonIds {
  std::unordered_map<std::string, Object*> objects;
  std::unordered_map<std::string, Component*> components;
};

// Reads authored fields from a JSON object into a component's (or record's) fields. Keys that no
// field visits are errors, so that a typo in content is caught.
class JsonFieldReader final : public FieldVisitor {
 public:
  // Templates are checked through this hook, so the reader needs no loader of its own.
  using TemplateCheck = std::function<std::string(const std::string& path)>;

  JsonFieldReader(const nlohmann::json& fields, const JsonIds* ids, std::string context,
                  TemplateCheck check = {})
      : json(fields), ids(ids), where(std::move(context)), checkTemplate(std::move(check)) {}

  void Visit(std::string_view name, FieldValue field) override;
  // Call after Fields(): adds an error for every key no field took.
  void Finish();
  const std::string& error() const { return firstError; }

 private:
  void Read(const nlohmann::json& j, FieldValue field, const std::string& at);
  void Fail(const std::string& at, const std::string& expected, const nlohmann::json& got);

  const nlohmann::json& json;
  const JsonIds* ids;
  std::string where;
  TemplateCheck checkTemplate;
  std::set<std::string, std::less<>> seen;
  std::string firstError;
};

// Reads "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] into a colour; false when malformed.
bool ParseColor(const nlohmann::json& j, glm::vec4& out);

}  // namespace tr
