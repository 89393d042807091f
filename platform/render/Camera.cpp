/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list, which main() and DrawOrder() read. Screen conversions
 * are the viewport ones scaled by pixelSize(), and both directions carry the distance along the
 * camera's forward axis in z, so a converted point can be converted back.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/render/Screen.h"

namespace tr {
namespace {
std::vector<Camera*>& List() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::OnEnable() {
  List().push_back(this);
}
void Camera::OnDisable() {
  std::erase(List(), this);
}
const std::vector<Camera*>& Camera::Enabled() {
  return List();
}

Camera* Camera::main() {
  for (Camera* c : List())
    if (c->object().CompareTag("MainCamera")) return c;
  return List().empty() ? nullptr : List().front();
}

std::vector<Camera*> Camera::DrawOrder() {
  // A copy is sorted, because the shared list must stay in enabling order for main() and for ties
  // here.
  auto order = List();
  std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return order;
}

float Camera::aspect() const {
  if (!targetTexture) return Screen::aspect();
  const glm::vec2 size = pixelSize();
  return size.x / size.y;
}

glm::vec2 Camera::pixelSize() const {
  if (!targetTexture) return Screen::size();
  // At least one pixel each way, so that aspect() and ScreenToWorldPoint never divide by zero.
  return glm::max(glm::vec2(targetTexture->width(), targetTexture->height()), glm::vec2(1.f));
}

glm::mat4 Camera::projectionMatrix() const {
  const float nearZ = std::max(1e-4f, nearClipPlane);
  // The far plane stays beyond the near one, or the projection would divide by zero: near 0.3 with
  // far 0.1 gives far 0.301.
  const float farZ = std::max(nearZ + 1e-3f, farClipPlane);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
  }
  const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.f));
  return glm::perspectiveLH_NO(fov, aspect(), nearZ, farZ);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = projectionMatrix() * view;
  // A point behind a perspective camera still maps through, mirrored, as it does on other engines;
  // callers check z.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // Dividing by w gives -1 to 1 across the view, remapped to 0 to 1, so the centre lands on 0.5. z
  // comes from view space rather than clip space because ViewportToWorldPoint expects a distance.
  return glm::vec3(glm::vec2(clip) / w * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
  glm::vec3 local;
  if (orthographic) {
    local = glm::vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z);
  } else {
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.f)) * 0.5f);
    // tanHalf is half the view's height at distance 1, and it grows with distance: at 90 degrees
    // and z = 4 the top edge is 4 units up. The field of view is clamped as in projectionMatrix()
    // so the two agree.
    local = glm::vec3(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.f) * viewport.z;
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return glm::vec3(glm::vec2(v) * pixelSize(), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(glm::vec3(glm::vec2(screen) / pixelSize(), screen.z));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane));
  // A second point one unit deeper gives the direction for both projections: perspective rays fan
  // out, orthographic ones run parallel to the forward axis.
  const glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane + 1.f));
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace tr
