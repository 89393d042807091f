#pragma once
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRef.h"

namespace tr::ui {

// A sprite, or a plain colour when it has none.
//   Simple  the sprite stretched over the rectangle (preserveAspect fits it inside instead)
//   Sliced  nine-slice: corners keep their size (sprite border ÷ pixelsPerUnitMultiplier,
//           shrunk when the rectangle is smaller than the borders), edges and centre stretch
//   Filled  a part of the simple quad: fillAmount of it, Horizontal from the left or right,
//           Vertical from the bottom or top, Radial360 round the centre from a side's midpoint
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1 };
  enum OriginVertical { ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1 };
  enum Origin360 { ORIGIN_360_BOTTOM = 0, ORIGIN_360_RIGHT = 1, ORIGIN_360_TOP = 2, ORIGIN_360_LEFT = 3 };

  SpriteRef sprite;
  std::shared_ptr<Sprite> overrideSprite;  // drawn instead of sprite while set (sprite swaps)
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.f;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.f;

  Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  const Texture* mainTexture() override;
  // The sprite's size in pixels (0 without a sprite); layouts use it as the preferred size.
  glm::vec2 preferredSize() const;
  void SetNativeSize();

  void Fields(FieldVisitor& f) override;

 protected:
  void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) override;

 private:
  void Simple(std::vector<UIVertex>& out, Rect r);
  void Sliced(std::vector<UIVertex>& out, const Rect& r);
  void Filled(std::vector<UIVertex>& out, const Rect& r) const;
  glm::vec4 OuterUV() const;  // u0, v0, u1, v1 of the sprite
};

}  // namespace tr::ui

template <>
struct tr::EnumNames<tr::ui::Image::Type> {
  static constexpr std::array names{"Simple", "Sliced", "Filled"};
};
template <>
struct tr::EnumNames<tr::ui::Image::FillMethod> {
  static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};
