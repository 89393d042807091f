#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/res/DataAsset.h"

namespace tr::ui {

// A sprite field. Authored as an asset path: a texture ("ui/button.png", the whole texture), a
// GeneratedTexture data asset ("textures/dot.json", the whole generated texture) or a
// SpriteAsset data asset (a texture with a rectangle and nine-slice borders). Code may assign
// a sprite directly.
struct SpriteRef {
  std::string path;
  std::shared_ptr<Sprite> sprite;

  SpriteRef() = default;
  SpriteRef(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}  // NOLINT: a sprite is a SpriteRef
  Sprite* get() const { return sprite.get(); }
  Sprite* operator->() const { return sprite.get(); }
  explicit operator bool() const { return sprite != nullptr; }
  bool operator==(const SpriteRef& o) const { return sprite == o.sprite; }

  // Loads path into sprite; an error names the path and says what was expected.
  bool Resolve(std::string& error);
};

// {"type": "SpriteAsset", "fields": {"texture": "ui/panel.png", "rect": [0, 0, 64, 64],
//  "border": [12, 12, 12, 12]}} — texture may also be a GeneratedTexture asset path. A rect
// with a non-positive size means the whole texture; border is left, bottom, right, top.
class SpriteAsset : public DataAsset {
 public:
  std::string texture;
  glm::vec4 rect{0.f};
  glm::vec4 border{0.f};

  void Fields(FieldVisitor& f) override {
    f("texture", texture);
    f("rect", rect);
    f("border", border);
  }
  const std::shared_ptr<Sprite>& sprite();

 private:
  std::shared_ptr<Sprite> built;
};

FieldValue MakeField(SpriteRef& ref);

}  // namespace tr::ui
