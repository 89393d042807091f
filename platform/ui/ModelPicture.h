#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace tr::ui {

// A picture of a model for the Image on the same object: the template (or one named descendant
// of it, drawn alone) rendered offscreen once, into a texture of size x size pixels on
// transparency, framed to the model's bounds and lit by a key light of its own. yaw 0 looks at
// the model's right side (its +Z to the right); yaw turns the view about the vertical, pitch
// looks down on it. Pictures are cached by all of these, for the whole run. Without a renderer
// that draws pixels it does nothing.
//   {"type": "ModelPicture", "fields": {"template": "templates/weapons/wp_01.json",
//                                       "child": "scope_1", "size": 128, "yaw": 30, "pitch": 15}}
class ModelPicture : public Component {
 public:
  std::string templatePath;
  std::string child;  // empty: the whole template
  int size = 128;
  float yaw = 30.f;
  float pitch = 15.f;

  void Fields(FieldVisitor& f) override {
    f("template", templatePath);
    f("child", child);
    f("size", size);
    f("yaw", yaw);
    f("pitch", pitch);
  }
  std::string AuthoringError() const override;
  void OnEnable() override;

  // The picture for these settings, drawn on its first request; null without a renderer that
  // draws, or when the template or child is not there (logged once, and not tried again).
  static std::shared_ptr<Sprite> Picture(const std::string& templatePath, const std::string& child, int size,
                                         float yaw, float pitch);
  static int PicturesDrawn();  // since start-up: each one a cache miss
  static void ClearCache();    // the pictures and the failures

  static constexpr int MAX_SIZE = 1024;

 private:
  bool applied = false;
};

}  // namespace tr::ui
