#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GLMeshCache.h"
#include "platform/render/GLParticlePass.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/GLUIPass.h"
#include "platform/render/Image.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"

namespace tr {

class Window;

struct RenderStats {
  int cameras = 0;
  int meshesDrawn = 0;
  int meshDrawCalls = 0;  // instanced calls; fewer than meshesDrawn when objects share a batch
  int particlesDrawn = 0;
  int uiCommands = 0;
  int shadowCasters = 0;    // drawn into the shadow map this frame; 0 when the map was kept
  int camerasOnScreen = 0;  // target cameras drawn straight into the surface that shows them
};

// The OpenGL 3.3 renderer. Draws into the window, or, with an offscreen size, into a framebuffer
// of that size that ReadPixels reads back (screenshots, tests). Needs the window's context to
// stay current; destroy it before the window.
class GLRenderer final : public Renderer {
 public:
  explicit GLRenderer(Window& window, glm::ivec2 offscreenSize = glm::ivec2(0));
  ~GLRenderer() override;

  // Compiles the programs and makes the offscreen target; false with a reason otherwise.
  bool Init(std::string& error);
  bool DrawsPixels() const override { return true; }
  void DispatchInput() override;  // keeps Screen at the target's size for the frame's code
  void Render() override;
  void Shutdown() override { Release(); }

  glm::ivec2 TargetSize() const;
  // The last frame drawn, bottom row first, opaque.
  Image ReadPixels() const;
  // The same as a PNG file, read back a band of rows at a time: no copy of the frame is held.
  bool SaveFrame(const std::string& path, std::string& error) const;
  const RenderStats& stats() const { return frameStats; }
  // The driver holds about a megabyte for each program, so a variant no draw has used for this many
  // frames (a range left, a panel closed) goes, to be built again if it is needed again.
  static constexpr std::int64_t LIT_IDLE_FRAMES = 300;
  // Lit program variants built and kept now.
  int litPrograms() const { return static_cast<int>(litVariants.size()); }
  // On (the default), opaque objects that share mesh, texture and shader variant go out in one
  // instanced call, and small objects that share texture, shader and lights in one merged call
  // (blended ones when they follow one another); off, every object is its own call. The pixels
  // are the same.
  void SetBatching(bool on) { batching = on; }
  // On (the default), the key light (Light::ShadowCaster) casts shadows through a shadow map
  // fitted to what the first screen camera sees within SHADOW_DISTANCE; off, nothing casts.
  void SetShadows(bool on) { shadowsOn = on; }
  // On (the default), the screen's cameras leave out the pixels that opaque UI covers (they fail
  // the depth test before they are shaded); off, they shade them too. The pixels are the same.
  void SetUIOcclusion(bool on) { ui.occlusion = on; }
  // On (the default, where the frame has a stencil buffer), a target camera whose texture the
  // first screen camera shows on one opaque surface alone draws straight onto that surface's
  // pixels (see OnScreenTarget); off, into its texture. The picture is the same.
  void SetTargetsOnScreen(bool on) { targetsOnScreen = on; }
  int uiOccluderTriangles() const { return ui.occluderTriangles(); }
  static constexpr int SHADOW_MAP_SIZE = 2048;
  static constexpr float SHADOW_DISTANCE = 25.f;
  // How far a square that follows the view reaches beyond what it needs, on each side, as a part
  // of its size: the view may turn by about that much before the map is drawn again.
  static constexpr float SHADOW_KEEP_MARGIN = 0.125f;
  bool DrawOffscreen(const Camera& camera, std::span<MeshRenderer* const> renderers,
                     std::span<Light* const> lights, Image* readBack) override;

  // What of a material picks the lit program's variant; a highlight of strength 0 costs nothing.
  struct LitLook {
    bool textured = false;
    bool unlit = false;
    bool specular = true;
    bool shadowed = false;  // dimmed by the shadow map of one of its lights
  };
  // How many directional and local (point or spot) lights a variant loops over.
  using LitSlots = std::array<int, 2>;

 private:
  // queue already built for camera when built.
  void DrawCamera(const Camera& camera, glm::ivec2 size, bool built = false);
  // Binds the framebuffer of camera's target texture; its size, or 0 when it cannot be drawn.
  glm::ivec2 BindTarget(const Camera& camera);
  bool MakeShadowMap();
  // Fits and draws the key light's shadow map around the receivers (the viewer's visible opaque
  // items); leaves shadow.light null when nothing casts.
  void DrawShadowMap(const Camera& viewer, const std::vector<DrawItem>& receivers);
  void DrawItems(const std::vector<DrawItem>& items, bool blended);
  struct LitVariant;
  void PrepareLights(const RenderQueue& queue);
  std::uint32_t LightsReaching(const DrawItem& item) const;
  // The variant's slots for the lights of a mask: directional and local (point or spot), each padded.
  LitSlots SlotsFor(std::uint32_t lights) const;
  void UploadLights(LitVariant& variant, std::uint32_t mask, const LitSlots& slots);
  void Release();

  // A target camera whose texture the viewer shows on one opaque surface alone (a scope's picture)
  // is drawn straight onto the screen, inside that surface's pixels, instead of into its texture.
  // With Mesa 22.3, a draw that samples a texture drawn into earlier in the frame waits until all
  // the frame so far is shaded, and the second frame buffer has a fixed cost of its own: through a
  // telescopic sight the two came to 2-3 ms a frame. The surface marks its pixels in the stencil
  // buffer; the camera then draws with its projection carried onto them by the surface's texture
  // coordinates, which shows the picture the texture would have held.
  struct OnScreenTarget {
    Camera* camera;
    const Texture* texture;
    std::shared_ptr<Mesh> mesh;  // the surface's, with its model matrix
    glm::mat4 model;
  };
  // The target cameras among [first, last) that the viewer's queue (built) shows this way.
  void FindOnScreenTargets(std::vector<Camera*>::iterator first, std::vector<Camera*>::iterator last);
  bool OnScreen(const Camera* camera) const;
  bool ShowsOnScreenTarget(const Texture* texture) const;
  // Draws target's camera inside its surface's marked pixels; viewProjection is the viewer's.
  void DrawOnScreen(const OnScreenTarget& target, const glm::mat4& viewProjection);
  // The passes of a camera whose queue is built and whose target is cleared.
  void DrawQueue(const Camera& camera);
  std::vector<OnScreenTarget> onScreen;  // this frame's
  bool stencil = false;                  // the frame's target has a stencil buffer
  bool targetsOnScreen = true;
  GLProgram farFill;
  unsigned farFillVao = 0;

  Window* window;
  glm::ivec2 offscreen;
  bool ready = false;
  // Nothing flushes inside a frame. Mesa's software rasteriser starts its threads on a flush, and
  // flushing every few draws would let them start early; but each flush stores and reloads every
  // tile, and frames measured 5-17% slower for it.
  unsigned framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
  unsigned targetFramebuffer = 0, targetDepth = 0;
  glm::ivec2 targetDepthSize{0};
  bool shadowsOn = true;
  unsigned shadowFramebuffer = 0, shadowTexture = 0;
  GLProgram depthOnly;
  GLProgram uiOccluder;
  GLProgram spritePlain;
  struct Shadow {
    const Light* light = nullptr;  // null: no shadows this frame
    int index = -1;                // in viewLights of the camera being drawn
    glm::mat4 matrix{1.f};         // world to shadow-map texture coordinates and depth
    glm::vec2 bias{0.f};           // the normal offset: constant, per unit of depth along axis
    glm::vec4 axis{0.f};
    // A directional light's map covers this square of its view's x and y (a spot's, its cone).
    bool square = false;
    glm::mat4 view{1.f};
    glm::vec2 centre{0.f};
    float half = 0.f;
  } shadow;
  // Whether item may lie in the shadow map's reach: outside it every lookup finds "lit", and the
  // lookups cost llvmpipe as much again as a light.
  bool InShadowMap(const DrawItem& item) const;
  std::vector<DrawItem> casters;
  // What the map holds: its matrix and each caster's mesh and model, in drawing order.
  bool shadowDrawn = false;
  glm::mat4 drawnViewProjection{1.f};
  // A directional light's square that followed the view, kept while what the view needs fits in
  // it: x and y in the light's view, and the far end of its depth.
  struct KeptSquare {
    bool valid = false;
    glm::mat4 view{1.f};
    glm::vec2 lo{0.f}, hi{0.f};
    float far = 0.f;
  } keptSquare;
  // Held, so that a new mesh never takes an old one's address and passes for it.
  std::vector<std::pair<std::shared_ptr<Mesh>, glm::mat4>> drawnCasters;
  // The lit program in the variant a batch needs, built on first use.
  struct LitVariant {
    GLProgram program;
    std::uint64_t pass = 0;  // the camera pass whose uniforms it holds
    std::int64_t usedFrame = 0;
    std::uint32_t lights = 0;  // bit i: viewLights[i]
    bool lightsSet = false;
    bool shadowed = false;
  };
  // Ready to draw with these lights; null if it fails to build.
  LitVariant* Lit(const LitLook& look, std::uint32_t lights);
  // slots: directional and local lights the variant loops over.
  LitVariant* BuildLit(const LitLook& look, const LitSlots& slots, std::string& error);
  std::unordered_map<std::uint32_t, std::unique_ptr<LitVariant>> litVariants;
  void DropIdleVariants();
  std::uint64_t cameraPass = 0;
  GLProgram sprite;
  GLMeshCache meshes;
  GLTextureCache textures;
  GLUIPass ui;
  GLParticlePass particles;
  RenderQueue queue;
  RenderStats frameStats;
  struct GpuLight {
    glm::vec4 position, direction, color;  // as the lit shader reads them
    LightType type;
    float range;
    glm::vec3 forward;  // the way it shines
    float halfAngle;    // a spot's, in radians
  };
  std::vector<GpuLight> viewLights;  // of the camera being drawn, directional first

  // Per-instance vertex data, in batch order, for one list of draw items.
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec4 emission;  // and the highlight's strength
    glm::vec3 surface;   // the texture's scale and the Phong exponent
  };
  static Instance InstanceOf(const DrawItem& item);
  struct Batch {
    const DrawItem* item;  // the first; its mesh and material stand for the batch
    const Texture* texture;
    std::uint32_t lights;
    bool mirrored;
    bool inShadowMap;  // any member
    int firstInstance, count;
    // A small batch goes out in the merged draw of the first batch of its look (its leader): the
    // leader's index, or -1 to draw on its own. The leader holds the merged draw's lights and
    // its range in mergedIndices.
    int leader = -1;
    std::size_t firstIndex = 0, indexCount = 0;
    int mergedMeshes = 0;
    float pixels = 0.f;  // the largest member's radius on screen
  };
  // Batches whose instances have at most this many vertices in all, and that are small on screen,
  // are merged: llvmpipe's cost for a draw is far above that of moving a few hundred vertices into
  // world space on the CPU. Large ones keep their own draws, so that each stays in its place in
  // the front-to-back order, and its own lights.
  static constexpr std::size_t MERGE_MAX_VERTICES = 600;
  static constexpr float MERGE_MAX_PIXELS = 360.f;
  // A merged draw's vertices, in world space, with each one's share of its material.
  struct MergedVertex {
    glm::vec3 position, normal;
    glm::vec2 uv;
    glm::vec4 color, emission;
    glm::vec3 surface;
  };
  void MergeSmallBatches(bool consecutive);
  void FillMerged(const std::vector<DrawItem>& items);
  void BindMerged();
  std::vector<MergedVertex> mergedVertices;
  std::vector<std::uint32_t> mergedIndices;
  std::vector<std::size_t> mergedCursor;  // per batch: where its leader's next index goes
  unsigned mergedVao = 0, mergedVbo = 0, mergedIbo = 0;
  bool batching = true;
  unsigned instanceBuffer = 0;
  std::vector<Instance> instances;
  std::vector<Batch> batches;
  std::vector<int> batchOfItem;
  std::vector<glm::mat4> casterModels;
  std::int64_t frames = 0;
};

}  // namespace tr
