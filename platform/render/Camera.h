#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Ray.h"
#include "platform/render/Texture.h"

namespace tr {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the world, drawn in ascending depth. It sees the objects whose layer bit is in
// cullingMask. A camera that clears only depth draws over the cameras before it: the weapon
// camera draws the weapon over the range this way.
// Screen points are pixels of the Screen, origin bottom left, z the distance along the camera's
// forward axis in world units. Left-handed: the camera looks along its +Z.
// With a targetTexture (Texture::RenderTarget) it draws into that texture, at its size, before
// the screen's cameras, and not on screen; the texture can then be drawn like any other (a
// scope's picture, an offscreen snapshot). Screen points of such a camera are its texture's pixels.
// Where the first screen camera shows that texture on one opaque surface alone, and nothing else
// shows it, the renderer draws the camera straight onto the surface's pixels instead (the same
// picture, without a second frame buffer), and the texture keeps what it held.
class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // the sky is the background colour
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  int cullingMask = -1;  // every layer
  bool orthographic = false;
  float orthographicSize = 5.f;            // half the view's height, world units
  std::shared_ptr<Texture> targetTexture;  // set in code

  void Fields(FieldVisitor& f) override {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("depth", depth);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("cullingMask", cullingMask);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
  }
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& Enabled();
  // Enabled cameras in drawing order: ascending depth, ties in enabling order.
  static std::vector<Camera*> DrawOrder();

  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
  float aspect() const;         // of the target texture, else of the Screen
  glm::vec2 pixelSize() const;  // the same target's size in pixels
  glm::mat4 projectionMatrix() const;
  glm::mat4 worldToCameraMatrix() const;  // ignores the camera's scale

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Viewport points run from (0, 0) bottom left to (1, 1) top right.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::CameraClearFlags> {
  static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};
