#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/core/Object.h"
#include "platform/render/Screen.h"

namespace tr {
namespace {
// Stable and allocation-free (std::stable_sort takes a buffer from the heap); these lists are short.
template <typename T, typename Less>
void InsertionSort(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}
}  // namespace

bool RenderQueue::SphereInView(glm::vec3 centre, float radius) const {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

WorldSphere WorldBounds(const Mesh& mesh, const glm::mat4& model) {
  const float scale = std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return {glm::vec3(model * glm::vec4(mesh.boundsCenter(), 1.f)), glm::length(mesh.boundsExtents()) * scale};
}

float DistanceToBounds(const Mesh& mesh, const glm::mat4& model, glm::vec3 point) {
  const glm::vec3 centre(model * glm::vec4(mesh.boundsCenter(), 1.f));
  glm::vec3 axes[3], half;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 a(model[i]);
    const float length = glm::length(a);
    axes[i] = length > 1e-12f ? a / length : glm::vec3(0.f);
    half[i] = mesh.boundsExtents()[i] * length;
  }
  if (std::abs(glm::dot(axes[0], axes[1])) > 1e-3f || std::abs(glm::dot(axes[1], axes[2])) > 1e-3f ||
      std::abs(glm::dot(axes[0], axes[2])) > 1e-3f) {
    const auto [c, radius] = WorldBounds(mesh, model);
    return std::max(0.f, glm::length(point - c) - radius);
  }
  const glm::vec3 d = point - centre;
  glm::vec3 outside(0.f);
  for (int i = 0; i < 3; ++i) {
    const float along = glm::dot(d, axes[i]);
    outside[i] = std::max(0.f, std::abs(along) - half[i]);
  }
  return glm::length(outside);
}

bool LitFaceInView(const Mesh& box, const glm::mat4& model, glm::vec3 eye, glm::vec4 light) {
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.f, 1.f}) {
      glm::vec3 local(0.f);
      local[axis] = side;
      const glm::vec3 n = normals * local;
      const glm::vec3 centre(model * glm::vec4(box.boundsCenter() + local * box.boundsExtents(), 1.f));
      if (glm::dot(n, eye - centre) <= 0.f) continue;  // turned away: culled
      const glm::vec3 toLight = light.w == 0.f ? glm::vec3(light) : glm::vec3(light) - centre;
      // A margin for rounding: a light in the face's plane is taken as in front.
      if (glm::dot(n, toLight) > -1e-4f * glm::length(n) * glm::length(toLight)) return true;
    }
  return false;
}

bool OutsideCone(const Mesh& mesh, const glm::mat4& model, glm::vec3 apex, glm::vec3 axis, float halfAngle) {
  if (halfAngle >= glm::half_pi<float>()) return false;
  glm::vec3 corners[8];
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 sign(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
    corners[k] = glm::vec3(model * glm::vec4(mesh.boundsCenter() + sign * mesh.boundsExtents(), 1.f)) - apex;
  }
  // The box is outside when all of it lies beyond one plane through the apex that holds the cone
  // on its other side: the plane behind the apex, or the one touching the cone along the line
  // nearest the box's centre.
  const auto beyond = [&](glm::vec3 normal) {
    for (const glm::vec3& c : corners)
      if (glm::dot(c, normal) <= 0.f) return false;
    return true;
  };
  if (beyond(-axis)) return true;
  const glm::vec3 toCentre = glm::vec3(model * glm::vec4(mesh.boundsCenter(), 1.f)) - apex;
  const glm::vec3 across = toCentre - glm::dot(toCentre, axis) * axis;
  const float length = glm::length(across);
  if (length < 1e-6f) return false;  // the centre on the axis: inside
  return beyond(across / length * std::cos(halfAngle) - axis * std::sin(halfAngle));
}

void RenderQueue::Build(const Camera& camera) {
  Build(camera, MeshRenderer::Enabled(), Light::Enabled(), true);
}

void RenderQueue::Build(const Camera& camera, std::span<MeshRenderer* const> renderers,
                        std::span<Light* const> sceneLights) {
  Build(camera, renderers, sceneLights, false);
}

void RenderQueue::Build(const Camera& camera, std::span<MeshRenderer* const> renderers,
                        std::span<Light* const> sceneLights, bool withParticles) {
  opaque.clear();
  transparent.clear();
  particles.clear();
  lights.clear();
  culled = 0;
  view = camera.worldToCameraMatrix();
  projection = camera.projectionMatrix();
  viewProjection = projection * view;
  cameraPosition = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  // Half the screen's height over the tangent of half the field of view: pixels per unit at distance 1.
  const float pixelsPerUnit =
      camera.orthographic ? camera.pixelSize().y * 0.5f
                          : camera.pixelSize().y * 0.5f /
                                std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.f)) * 0.5f);

  // The view's planes, normalised, pointing inwards (rows of the clip matrix).
  const glm::mat4 m = glm::transpose(viewProjection);
  planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (auto& p : planes) p /= std::max(1e-12f, glm::length(glm::vec3(p)));

  for (MeshRenderer* r : renderers) {
    if (!camera.SeesLayer(r->object().layer())) continue;
    const auto& mesh = r->mesh();
    if (!mesh || mesh->indices.empty()) continue;
    DrawItem item{r, mesh, r->transform().localToWorldMatrix(), 0.f, glm::vec3(0.f), 0.f};
    const auto [centre, radius] = WorldBounds(*mesh, item.model);
    item.centre = centre;
    item.radius = radius;
    if (!SphereInView(centre, item.radius)) {
      ++culled;
      continue;
    }
    item.distance = glm::dot(centre - cameraPosition, forward);
    // Small on screen: a lower-detail primitive looks the same for a fraction of the triangles,
    // which llvmpipe transforms and sets up on the main thread.
    const float pixels = camera.orthographic ? item.radius / camera.orthographicSize * pixelsPerUnit
                                             : item.radius / std::max(item.distance, 1e-3f) * pixelsPerUnit;
    item.pixels = pixels;
    if (pixels < LOW_BELOW_PIXELS)
      item.mesh = r->mesh(Mesh::Detail::Low);
    else if (pixels < MEDIUM_BELOW_PIXELS)
      item.mesh = r->mesh(Mesh::Detail::Medium);
    (r->material.IsTransparent() ? transparent : opaque).push_back(item);
  }
  // Front to back lets the depth test skip hidden pixels; blended surfaces need the reverse.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.distance + a.radius < b.distance + b.radius;
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  systems.clear();
  for (ParticleSystem* p : ParticleSystem::Enabled())
    if (withParticles && camera.SeesLayer(p->object().layer()) && p->particleCount() > 0)
      systems.emplace_back(glm::dot(p->transform().position() - cameraPosition, forward), p);
  InsertionSort(systems, [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [d, p] : systems) particles.push_back(p);

  reaching.clear();
  for (Light* l : sceneLights) {
    if (l->intensity <= 0.f) continue;
    if (l->type == LightType::Directional) {
      reaching.emplace_back(-1.f, l);
      continue;
    }
    const glm::vec3 p = l->transform().position();
    if (SphereInView(p, l->range)) reaching.emplace_back(glm::length(p - cameraPosition), l);
  }
  InsertionSort(reaching, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < reaching.size() && i < static_cast<size_t>(MAX_LIGHTS); ++i)
    lights.push_back(reaching[i].second);
}

}  // namespace tr
