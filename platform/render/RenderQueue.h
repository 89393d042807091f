#pragma once
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tr {

struct DrawItem {
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Mesh> mesh;
  glm::mat4 model{1.f};
  float distance = 0.f;   // from the camera along its forward axis, to the bounds' centre
  glm::vec3 centre{0.f};  // bounding sphere in world space
  float radius = 0.f;
  float pixels = 0.f;  // the sphere's radius on screen
};

// A mesh's bounding sphere in world space under a model matrix.
struct WorldSphere {
  glm::vec3 centre;
  float radius;
};
WorldSphere WorldBounds(const Mesh& mesh, const glm::mat4& model);
// How far a point lies from a mesh's bounding box under a model matrix, in world units (0 inside).
// A sheared box (a rotated child of an unevenly scaled parent) is taken by its bounding sphere.
float DistanceToBounds(const Mesh& mesh, const glm::mat4& model, glm::vec3 point);
// Whether a box mesh under a model matrix, seen by a perspective camera at eye, shows a face that
// has light in front of it: light.w 0 gives the direction towards a distant light, 1 a lamp's
// position. A face's normal is the same all over it, so a light behind the plane of every face
// in view adds nothing to the box's pixels.
bool LitFaceInView(const Mesh& box, const glm::mat4& model, glm::vec3 eye, glm::vec4 light);
// Whether a mesh's bounding box under a model matrix lies wholly outside a spot's cone (apex, unit
// axis, half angle below 90 degrees), so that the spot adds nothing to it. A wide box can hold the
// apex inside its bounding sphere (a ceiling over a lamp that shines down), where no test by the
// sphere can leave it out.
bool OutsideCone(const Mesh& mesh, const glm::mat4& model, glm::vec3 apex, glm::vec3 axis, float halfAngle);

// What one camera draws: the renderers and particle systems on layers it sees and inside its
// view, opaque ones front to back (big ones late, as they are the most hidden), blended ones back to front,
// and the lights that reach the view (directional first, then the nearest). Plain CPU work, so it is the same
// with or without GL.
class RenderQueue {
 public:
  static constexpr int MAX_LIGHTS = 16;
  // Bounding radius on screen below which a primitive draws at medium, and at low detail.
  static constexpr float MEDIUM_BELOW_PIXELS = 100.f;
  static constexpr float LOW_BELOW_PIXELS = 30.f;

  void Build(const Camera& camera);
  // The same from these renderers and lights alone, enabled or not, and no particles: an
  // offscreen picture of objects kept out of the scene's frame.
  void Build(const Camera& camera, std::span<MeshRenderer* const> renderers, std::span<Light* const> lights);

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<ParticleSystem*> particles;  // back to front
  std::vector<Light*> lights;
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::mat4 viewProjection{1.f};
  glm::vec3 cameraPosition{0.f};
  int culled = 0;  // renderers on a visible layer left out by the view

 private:
  void Build(const Camera& camera, std::span<MeshRenderer* const> renderers, std::span<Light* const> lights,
             bool withParticles);
  bool SphereInView(glm::vec3 centre, float radius) const;
  std::array<glm::vec4, 6> planes{};
  // Scratch for sorting, kept so a frame allocates nothing once the scene has settled.
  std::vector<std::pair<float, ParticleSystem*>> systems;
  std::vector<std::pair<float, Light*>> reaching;
};

}  // namespace tr
