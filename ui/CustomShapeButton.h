#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"

namespace tenring {

// Lets only the visible pixels of its image catch pointers: a touch on a transparent pixel
// passes through to whatever lies behind.
class CustomShapeButton : public tr::Component, public tr::ui::IRaycastFilter {
 public:
  static constexpr const char* NOT_READABLE =
      "Mask texture not readable, set your sprite to Texture Type 'Advanced' and check 'Read/Write Enabled'";

  tr::Ref<tr::ui::Image> _image;
  std::shared_ptr<tr::Sprite> _sprite;

  void OnStart() override;
  bool IsRaycastLocationValid(glm::vec2 screenPoint) override;

  // The texture pixel under a point of the element's rectangle (origin at its lower-left corner).
  static glm::vec2 TexturePoint(const tr::Sprite& sprite, bool sliced, glm::vec2 p, glm::vec2 elementSize);

 private:
  void TakeImage();
};

}  // namespace tenring
