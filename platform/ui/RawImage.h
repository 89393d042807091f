#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace tr::ui {

// A texture (not a sprite) over the rectangle, with a UV rectangle (x, y, width, height).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};

  const Texture* mainTexture() override { return texture.get(); }
  void Fields(FieldVisitor& f) override;

 protected:
  void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) override;

 private:
  std::string texturePath;
  std::string loadedPath;
};

}  // namespace tr::ui
