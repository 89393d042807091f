#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/res/Templates.h"

namespace tenring {

// Small helpers for building screens.
class VLab {
 public:
  // The first of trans's object and its descendants (inactive ones too) named name, or nullptr.
  static tr::Object* findChildObj(tr::Transform* trans, std::string_view name);
  // A copy of the template under parent with unit scale, zero position and no rotation.
  static tr::Object* spawnObj(const tr::TemplateRef& obj, tr::Transform* parent);
  static tr::Object* spawnObj(const tr::Object& obj, tr::Transform* parent);
};

}  // namespace tenring
