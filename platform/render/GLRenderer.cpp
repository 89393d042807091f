#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Object.h"
#include "platform/render/GLShaders.h"
#include "platform/render/GLVertexStream.h"
#include "platform/render/LeakCheckPause.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace tr {

GLRenderer::GLRenderer(Window& w, glm::ivec2 offscreenSize) : window(&w), offscreen(offscreenSize) {}

GLRenderer::~GLRenderer() {
  Release();
}

void GLRenderer::Release() {
  if (!ready) return;
  ready = false;
  meshes.Release();
  textures.Release();
  ui.Release();
  particles.Release();
  litVariants.clear();
  sprite.Release();
  depthOnly.Release();
  uiOccluder.Release();
  spritePlain.Release();
  farFill.Release();
  if (farFillVao) glDeleteVertexArrays(1, &farFillVao);
  farFillVao = 0;
  onScreen.clear();
  if (mergedVao) glDeleteVertexArrays(1, &mergedVao);
  if (mergedVbo) glDeleteBuffers(1, &mergedVbo);
  if (mergedIbo) glDeleteBuffers(1, &mergedIbo);
  mergedVao = mergedVbo = mergedIbo = 0;
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (targetFramebuffer) glDeleteFramebuffers(1, &targetFramebuffer);
  if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
  if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  targetFramebuffer = targetDepth = shadowFramebuffer = shadowTexture = 0;
  shadowDrawn = false;
  keptSquare.valid = false;
  drawnCasters.clear();
  targetDepthSize = glm::ivec2(0);
  if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
  if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  framebuffer = colorBuffer = depthBuffer = instanceBuffer = 0;
}

bool GLRenderer::Init(std::string& error) {
  const LeakCheckPause driverStartUp;  // the first programs start the driver's shader compiler
  // The plainest variant is built now: if it builds, the others' code does too.
  if (!BuildLit({false, false, true}, {0, 0}, error)) return false;
  if (!sprite.Build("sprite", glsl::SPRITE_VERTEX, glsl::SPRITE_FRAGMENT, error)) return false;
  if (!depthOnly.Build("depth", glsl::DEPTH_VERTEX, glsl::DEPTH_FRAGMENT, error)) return false;
  if (!uiOccluder.Build("ui occluder", glsl::UI_OCCLUDER_VERTEX, glsl::DEPTH_FRAGMENT, error)) return false;
  if (!spritePlain.Build("plain sprite", glsl::SPRITE_VERTEX, glsl::SPRITE_PLAIN_FRAGMENT, error))
    return false;
  ui.Init(sprite, spritePlain, uiOccluder);
  particles.Init(sprite);
  glGenBuffers(1, &instanceBuffer);
  if (offscreen.x > 0 && offscreen.y > 0) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, offscreen.x, offscreen.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, offscreen.x, offscreen.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "the offscreen framebuffer of " + std::to_string(offscreen.x) + "x" +
              std::to_string(offscreen.y) + " is not complete";
      return false;
    }
  }
  // Without stencil bits every target camera draws into its texture.
  GLint stencilBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, framebuffer ? GL_STENCIL_ATTACHMENT : GL_STENCIL,
                                        GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  stencil = stencilBits >= 1;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ready = true;
  const glm::ivec2 size = TargetSize();
  Screen::SetSize(size.x, size.y);
  return true;
}

glm::ivec2 GLRenderer::TargetSize() const {
  if (framebuffer) return offscreen;
  return window->DrawableSize();
}

void GLRenderer::DispatchInput() {
  const glm::ivec2 size = TargetSize();
  Screen::SetSize(size.x, size.y);
}

void GLRenderer::Render() {
  if (!ready) return;
  frameStats = RenderStats{};
  const glm::ivec2 size = glm::max(TargetSize(), glm::ivec2(1));
  Screen::SetSize(size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // The UI first, so that the screen's cameras leave out what its opaque parts will cover.
  ui.Build(size);
  auto cameras = Camera::DrawOrder();
  // Cameras that draw into textures go first, so that the screen's cameras can show them.
  const auto toScreen = std::stable_partition(cameras.begin(), cameras.end(),
                                              [](const Camera* c) { return c->targetTexture != nullptr; });
  // The shadow map follows the first screen camera's view; that camera's queue serves both.
  shadow.light = nullptr;
  const bool viewerBuilt = toScreen != cameras.end();
  if (viewerBuilt) {
    queue.Build(**toScreen);
    DrawShadowMap(**toScreen, queue.opaque);
  }
  if (viewerBuilt)
    FindOnScreenTargets(cameras.begin(), toScreen);
  else
    onScreen.clear();
  bool anyTarget = false;
  for (auto c = cameras.begin(); c != toScreen; ++c) {
    if (OnScreen(*c)) continue;
    anyTarget = true;
    const glm::ivec2 targetSize = BindTarget(**c);
    if (targetSize.x > 0) DrawCamera(**c, targetSize);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size.x, size.y);
  // With no camera the view is black, so the UI still has a defined backdrop.
  if (!viewerBuilt || ((*toScreen)->clearFlags != CameraClearFlags::Skybox &&
                       (*toScreen)->clearFlags != CameraClearFlags::SolidColor)) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The target cameras' queues took the viewer's place.
  for (auto c = toScreen; c != cameras.end(); ++c) DrawCamera(**c, size, c == toScreen && !anyTarget);

  ui.Draw(textures);
  frameStats.uiCommands = ui.commandsDrawn();
  glBindVertexArray(0);
  if (++frames % 120 == 0) {
    meshes.Sweep();
    DropIdleVariants();
  }
  // Offscreen nothing swaps, and a software rasteriser would keep queueing frame after frame (each
  // with its binned scene, up to its own limit): a tour ran 50 MB larger for it. The frame ends here.
  if (!framebuffer)
    window->Swap();
  else
    glFinish();
}

void GLRenderer::PrepareLights(const RenderQueue& q) {
  viewLights.clear();
  shadow.index = -1;
  for (const Light* l : q.lights) {
    const float range = std::max(1e-3f, l->range);
    const glm::vec3 forward = glm::normalize(l->transform().forward());
    GpuLight g{glm::vec4(l->transform().position(), 0.f),
               glm::vec4(-forward, 1.f),
               glm::vec4(glm::vec3(l->color) * l->intensity, 1.f / (range * range)),
               l->type,
               range,
               forward,
               0.f};
    if (l->type == LightType::Spot) {
      // The cone fades in over the outer 15% of its cosine range, as smoothstep(outer, inner) would.
      g.halfAngle = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
      const float cosHalf = std::cos(g.halfAngle);
      const float slope = 1.f / (0.15f * (1.f - cosHalf));
      g.position.w = slope;
      g.direction.w = -cosHalf * slope;
    }
    if (l == shadow.light) shadow.index = static_cast<int>(viewLights.size());
    viewLights.push_back(g);
  }
  ++cameraPass;
}

// Each object gets only the lights that reach its bounds, so most pixels loop over few lights. A
// large flat box (a floor, a wall) has a bounding sphere that every lamp in the room reaches, so
// a light that reaches the sphere must reach the box too.
std::uint32_t GLRenderer::LightsReaching(const DrawItem& item) const {
  std::uint32_t mask = 0;
  // A box's faces are flat, so a light behind all those in view leaves it out. An orthographic
  // view turns faces to it by its direction, not its position: there every light counts.
  const bool box = item.renderer->primitive == PrimitiveType::Box && item.renderer->DrawsPrimitive() &&
                   queue.projection[3][3] == 0.f;
  const auto behind = [&](glm::vec4 light) {
    return box && !LitFaceInView(*item.mesh, item.model, queue.cameraPosition, light);
  };
  for (size_t i = 0; i < viewLights.size(); ++i) {
    const GpuLight& l = viewLights[i];
    if (l.type == LightType::Directional) {
      if (!behind(glm::vec4(glm::vec3(l.direction), 0.f))) mask |= 1u << i;
      continue;
    }
    const glm::vec3 toItem = item.centre - glm::vec3(l.position);
    const float distance = glm::length(toItem);
    if (distance >= l.range + item.radius) continue;
    if (DistanceToBounds(*item.mesh, item.model, glm::vec3(l.position)) >= l.range) continue;
    // A spot's light ends at its cone (the shader's cone ramp is 0 outside it): the bounds must
    // reach into the cone widened by the angle they span from the light.
    if (l.type == LightType::Spot) {
      if (distance > item.radius) {
        const float toAxis = std::acos(std::clamp(glm::dot(toItem / distance, l.forward), -1.f, 1.f));
        if (toAxis > l.halfAngle + std::asin(item.radius / distance)) continue;
      }
      if (OutsideCone(*item.mesh, item.model, glm::vec3(l.position), l.forward, l.halfAngle)) continue;
    }
    if (behind(glm::vec4(glm::vec3(l.position), 1.f))) continue;
    mask |= 1u << i;
  }
  return mask;
}

namespace {
// Variants exist for these counts of directional and of local lights; the slots above the real
// count are padding.
int LightSlots(int n) {
  if (n <= 4) return n;
  int slots = 4;
  while (slots < n) slots *= 2;
  return slots;
}

// A directional light in the local loop sits this far away: a scene's size over this is the
// error in its direction, and float keeps the difference from a pixel's position exact enough.
constexpr float FAR_LIGHT = 1e7f;

// Points and spots share the shader's local loop.
constexpr int KindIndex(LightType t) {
  return t == LightType::Directional ? 0 : 1;
}
}  // namespace

namespace {
std::uint32_t LitKey(const GLRenderer::LitLook& look, const GLRenderer::LitSlots& slots) {
  return (look.textured ? 1u : 0u) | (look.unlit ? 2u : 0u) | (look.specular ? 4u : 0u) |
         static_cast<std::uint32_t>(slots[0]) << 3 | static_cast<std::uint32_t>(slots[1]) << 9 |
         (look.shadowed ? 1u << 21 : 0u);
}
}  // namespace

GLRenderer::LitVariant* GLRenderer::BuildLit(const LitLook& look, const LitSlots& slots, std::string& error) {
  const auto define = [](const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
  };
  const std::string vertex = "#version 330 core\n" + define("SHADOW", look.shadowed) + glsl::LIT_VERTEX_BODY;
  const std::string source = "#version 330 core\n" + define("SHADOW", look.shadowed) +
                             define("TEXTURED", look.textured) + define("UNLIT", look.unlit) +
                             define("SPECULAR", look.specular) + define("DIRECTIONAL", slots[0]) +
                             define("LOCALS", slots[1]) + define("LIGHTS", std::max(1, slots[0] + slots[1])) +
                             glsl::LIT_FRAGMENT_BODY;
  auto variant = std::make_unique<LitVariant>();
  bool built = false;
  {
    const LeakCheckPause driverCompile;  // a new program can start more of the driver's compiler
    built = variant->program.Build("lit", vertex.c_str(), source.c_str(), error);
  }
  if (built) variant->shadowed = look.shadowed;
  // The driver compiles it on its first draws, this frame.
  FreeMemory::ReleaseAfterFrame();
  if (!built) variant.reset();  // kept as null, so a failing variant is tried and reported once
  return litVariants.insert_or_assign(LitKey(look, slots), std::move(variant)).first->second.get();
}

void GLRenderer::DropIdleVariants() {
  const auto dropped = std::erase_if(litVariants, [this](const auto& entry) {
    return entry.second && frames - entry.second->usedFrame > LIT_IDLE_FRAMES;
  });
  if (dropped > 0) FreeMemory::ReleaseAfterFrame();
}

GLRenderer::LitSlots GLRenderer::SlotsFor(std::uint32_t lights) const {
  LitSlots slots = {0, 0};
  for (size_t i = 0; i < viewLights.size(); ++i)
    if (lights & (1u << i)) ++slots[static_cast<size_t>(KindIndex(viewLights[i].type))];
  // One directional slot at most: the others go in the local loop as lights far away (only model
  // pictures' key and fill lights come two at once, so that costs nothing a frame).
  if (slots[0] > 1) {
    slots[1] += slots[0] - 1;
    slots[0] = 1;
  }
  slots[1] = LightSlots(slots[1]);
  return slots;
}

GLRenderer::LitVariant* GLRenderer::Lit(const LitLook& look, std::uint32_t lights) {
  const LitSlots slots = look.unlit ? LitSlots{0, 0} : SlotsFor(lights);
  auto found = litVariants.find(LitKey(look, slots));
  LitVariant* v = nullptr;
  if (found != litVariants.end()) {
    v = found->second.get();
  } else {
    std::string error;
    v = BuildLit(look, slots, error);
    if (!v) LogError("lit shader variant: " + error);
  }
  if (!v) return nullptr;
  v->usedFrame = frames;
  v->program.Use();
  if (v->pass != cameraPass) {
    glUniformMatrix4fv(v->program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(queue.viewProjection));
    glUniform3fv(v->program.Uniform("uCameraPosition"), 1, glm::value_ptr(queue.cameraPosition));
    glUniform3fv(v->program.Uniform("uAmbient"), 1, glm::value_ptr(glm::vec3(ambientLight)));
    glUniform1i(v->program.Uniform("uTexture"), 0);
    if (v->shadowed) {
      glUniformMatrix4fv(v->program.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadow.matrix));
      glUniform2fv(v->program.Uniform("uShadowBias"), 1, glm::value_ptr(shadow.bias));
      glUniform4fv(v->program.Uniform("uShadowAxis"), 1, glm::value_ptr(shadow.axis));
      glUniform1i(v->program.Uniform("uShadowMap"), 1);
    }
    v->pass = cameraPass;
    v->lightsSet = false;
  }
  if (!look.unlit) UploadLights(*v, lights, slots);
  return v;
}

void GLRenderer::UploadLights(LitVariant& variant, std::uint32_t mask, const LitSlots& slots) {
  if (variant.lightsSet && mask == variant.lights) return;
  constexpr int kSlots = RenderQueue::MAX_LIGHTS * 2;  // each kind padded to at most MAX_LIGHTS
  glm::vec4 position[kSlots];
  glm::vec4 direction[kSlots];
  glm::vec4 color[kSlots];
  int next[2] = {0, slots[0]};
  const int total = slots[0] + slots[1];
  // Padding: no colour for directional slots, out of range for the others.
  for (int k = 0; k < total; ++k) {
    const bool directionalSlot = k < next[1];
    position[k] = directionalSlot ? glm::vec4(0.f) : glm::vec4(1e10f, 1e10f, 1e10f, 0.f);
    direction[k] = glm::vec4(0.f, 0.f, 1.f, 1.f);
    color[k] = glm::vec4(0.f, 0.f, 0.f, 1.f);
  }
  for (size_t i = 0; i < viewLights.size(); ++i) {
    if (!(mask & (1u << i))) continue;
    const GpuLight& l = viewLights[i];
    const bool directional = l.type == LightType::Directional;
    const bool far = directional && next[0] == slots[0];
    const int k = next[far ? 1 : KindIndex(l.type)]++;
    if (static_cast<int>(i) == shadow.index && variant.shadowed)
      glUniform1i(variant.program.Uniform("uShadowSlot"), k);
    position[k] = l.position;
    direction[k] = l.direction;
    color[k] = l.color;
    if (far) {
      // So far along the light's direction that it arrives parallel, with no falloff and a cone of 1.
      position[k] = glm::vec4(glm::vec3(l.direction) * FAR_LIGHT, 0.f);
      direction[k].w = 1.f;
      color[k].w = 0.f;
    }
  }
  if (total > 0) {
    glUniform4fv(variant.program.Uniform("uLightPosition"), total, glm::value_ptr(position[0]));
    glUniform4fv(variant.program.Uniform("uLightDirection"), total, glm::value_ptr(direction[0]));
    glUniform4fv(variant.program.Uniform("uLightColor"), total, glm::value_ptr(color[0]));
  }
  variant.lights = mask;
  variant.lightsSet = true;
}

void GLRenderer::DrawCamera(const Camera& camera, glm::ivec2 size, bool built) {
  ++frameStats.cameras;
  GLbitfield clear = 0;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      // A texture keeps the background's alpha (a picture on transparency); the screen is opaque.
      glClearColor(c.r, c.g, c.b, camera.targetTexture ? c.a : 1.f);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::Depth:
      clear = GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  // The surfaces that show a target camera mark their pixels from a cleared stencil (cleared
  // with depth, which keeps llvmpipe's clear of the two a plain one).
  if (stencil && !camera.targetTexture && ((clear & GL_DEPTH_BUFFER_BIT) || !onScreen.empty()))
    clear |= GL_STENCIL_BUFFER_BIT;
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  if (clear) glClear(clear);
  if (!camera.targetTexture) ui.DrawOccluders();

  if (!built) queue.Build(camera);
  DrawQueue(camera);
  // The target cameras shown in this view, over their surfaces, before another camera clears.
  if (!camera.targetTexture && !onScreen.empty()) {
    const glm::mat4 viewProjection = queue.viewProjection;
    // Taken out of onScreen first, so that the targets' own draws mark nothing.
    const std::vector<OnScreenTarget> targets = std::move(onScreen);
    onScreen.clear();
    for (const OnScreenTarget& t : targets) DrawOnScreen(t, viewProjection);
  }
}

void GLRenderer::DrawQueue(const Camera& camera) {
  PrepareLights(queue);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed)
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(queue.opaque, false);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawItems(queue.transparent, true);

  particles.Draw(queue, camera, textures);
  frameStats.particlesDrawn += particles.particlesDrawn();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

GLRenderer::Instance GLRenderer::InstanceOf(const DrawItem& item) {
  const Material& m = item.renderer->material;
  // Phong's exponent for the same size of highlight as Blinn-Phong's with the material's.
  return {item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), glm::vec4(m.color),
          glm::vec4(glm::vec3(m.emission), m.specular),
          glm::vec3(m.textureScale, std::max(1.f, m.shininess * 0.25f))};
}

namespace {
// Materials that one draw can serve: the rest of a material travels with each instance.
bool SameLook(const Material& a, const Material& b) {
  return a.unlit == b.unlit && (a.specular != 0.f) == (b.specular != 0.f) && a.renderMode == b.renderMode;
}
}  // namespace

void GLRenderer::DrawItems(const std::vector<DrawItem>& items, bool blended) {
  if (items.empty()) return;
  // llvmpipe pays for every draw call (state validation, constants, binning) whatever its size,
  // so opaque objects that look alike go out together. Batches keep the order of their nearest
  // member, which keeps the front-to-back order for the depth test mostly intact. Blended objects
  // stay one call each, back to front.
  const bool group = batching && !blended;
  batches.clear();
  batchOfItem.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Material& m = item.renderer->material;
    const Texture* texture = m.ResolvedTexture();
    const std::uint32_t lights = m.unlit ? 0u : LightsReaching(item);
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.f;
    int found = -1;
    if (group) {
      for (size_t b = 0; b < batches.size(); ++b) {
        const Batch& x = batches[b];
        if (x.item->mesh == item.mesh && x.texture == texture && x.mirrored == mirrored &&
            SameLook(x.item->renderer->material, m)) {
          found = static_cast<int>(b);
          break;
        }
      }
    }
    if (found < 0) {
      found = static_cast<int>(batches.size());
      batches.push_back({&item, texture, lights, mirrored, false, 0, 0, -1, 0, 0, 0, 0.f});
    }
    Batch& batch = batches[static_cast<size_t>(found)];
    batch.pixels = std::max(batch.pixels, item.pixels);
    if (shadow.index >= 0 && (lights & (1u << shadow.index)) && !batch.inShadowMap)
      batch.inShadowMap = InShadowMap(item);
    // A light that does not reach an object's bounds adds exactly nothing to its pixels, so a
    // batch can take the union of its members' lights.
    batch.lights |= lights;
    ++batch.count;
    batchOfItem[i] = found;
  }
  if (batching) MergeSmallBatches(blended);
  // Merged batches take their members' vertices instead of instances.
  int next = 0;
  for (Batch& b : batches) {
    b.firstInstance = next;
    if (b.leader < 0) next += b.count;
    b.count = 0;
  }
  instances.resize(static_cast<size_t>(next));
  for (size_t i = 0; i < items.size(); ++i) {
    Batch& b = batches[static_cast<size_t>(batchOfItem[i])];
    if (b.leader < 0) instances[static_cast<size_t>(b.firstInstance + b.count++)] = InstanceOf(items[i]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A fresh store each time: llvmpipe would otherwise wait for the draws still reading the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.data(), GL_STREAM_DRAW);
  if (batching) FillMerged(items);

  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (size_t index = 0; index < batches.size(); ++index) {
    const Batch& b = batches[index];
    if (b.leader >= 0 && b.leader != static_cast<int>(index)) continue;  // drawn with its leader
    const Material& m = b.item->renderer->material;
    const bool shadowed = !m.unlit && b.inShadowMap;
    if (!Lit({b.texture != nullptr, m.unlit, !m.unlit && m.specular != 0.f, shadowed}, b.lights)) continue;
    if (blended) {
      if (m.renderMode == RenderMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // A surface whose camera draws onto the screen marks its pixels in the stencil, and neither
    // samples the texture nor writes colour: the camera's picture goes there next.
    const bool marks = !blended && ShowsOnScreenTarget(b.texture);
    const Texture* sampled = marks ? nullptr : b.texture;
    if (marks) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    const auto endMarks = [&] {
      if (!marks) return;
      glDisable(GL_STENCIL_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    };
    if (b.leader >= 0) {
      if (b.texture) textures.Bind(sampled);  // white for a marking surface
      BindMerged();
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(b.firstIndex * sizeof(std::uint32_t)));
      endMarks();
      frameStats.meshesDrawn += b.mergedMeshes;
      ++frameStats.meshDrawCalls;
      continue;
    }
    const int count = meshes.Bind(b.item->mesh);
    // The mesh's vertex array reads this batch's slice of the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offset));
      glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
    attribute(10, 4, offsetof(Instance, color));
    attribute(11, 4, offsetof(Instance, emission));
    attribute(12, 3, offsetof(Instance, surface));

    if (b.texture) textures.Bind(sampled);  // white for a marking surface
    // A mirrored object turns its faces inside out; flip the winding that counts as front.
    if (b.mirrored) glFrontFace(GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, b.count);
    if (b.mirrored) glFrontFace(GL_CW);
    endMarks();
    frameStats.meshesDrawn += b.count;
    ++frameStats.meshDrawCalls;
  }
}

// Each small batch joins the first earlier one of its look, texture, lights and shadow lookup,
// which draws them all: the same shader with the same lights, so each pixel costs what it did.
// Blended batches join only the run just before them, so that their order stays as it was. A
// leader no other batch joins draws on its own.
void GLRenderer::MergeSmallBatches(bool consecutive) {
  const auto joins = [&](const Batch& b, const Batch& x) {
    return x.texture == b.texture && x.lights == b.lights && x.inShadowMap == b.inShadowMap &&
           SameLook(x.item->renderer->material, b.item->renderer->material);
  };
  for (size_t index = 0; index < batches.size(); ++index) {
    Batch& b = batches[index];
    if (b.item->mesh->vertices.size() * static_cast<size_t>(b.count) > MERGE_MAX_VERTICES ||
        b.pixels > MERGE_MAX_PIXELS)
      continue;
    int leader = static_cast<int>(index);
    if (consecutive) {
      const int run = index > 0 ? batches[index - 1].leader : -1;
      if (run >= 0 && joins(b, batches[static_cast<size_t>(run)])) leader = run;
    } else {
      for (size_t k = 0; k < index; ++k)
        if (batches[k].leader == static_cast<int>(k) && joins(b, batches[k])) {
          leader = static_cast<int>(k);
          break;
        }
    }
    b.leader = leader;
    Batch& l = batches[static_cast<size_t>(leader)];
    l.indexCount += b.item->mesh->indices.size() * static_cast<size_t>(b.count);
    l.mergedMeshes += b.count;
  }
  std::size_t next = 0;
  for (size_t index = 0; index < batches.size(); ++index) {
    Batch& b = batches[index];
    if (b.leader != static_cast<int>(index)) continue;
    if (b.mergedMeshes == b.count) {  // none joined it: an ordinary draw
      b.leader = -1;
      b.indexCount = 0;
      b.mergedMeshes = 0;
      continue;
    }
    b.firstIndex = next;
    next += b.indexCount;
  }
  mergedIndices.resize(next);
}

void GLRenderer::FillMerged(const std::vector<DrawItem>& items) {
  mergedVertices.clear();
  mergedCursor.resize(batches.size());
  for (size_t index = 0; index < batches.size(); ++index)
    if (batches[index].leader == static_cast<int>(index)) mergedCursor[index] = batches[index].firstIndex;
  for (size_t i = 0; i < items.size(); ++i) {
    const Batch& b = batches[static_cast<size_t>(batchOfItem[i])];
    if (b.leader < 0) continue;
    const Mesh& mesh = *items[i].mesh;
    const Instance in = InstanceOf(items[i]);
    const auto base = static_cast<std::uint32_t>(mergedVertices.size());
    for (const MeshVertex& v : mesh.vertices)
      mergedVertices.push_back({glm::vec3(in.model * glm::vec4(v.position, 1.f)), in.normal * v.normal, v.uv,
                                in.color, in.emission, in.surface});
    // A mirrored object's faces turn inside out in world space: its triangles wind the other way.
    std::size_t& at = mergedCursor[static_cast<size_t>(b.leader)];
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      mergedIndices[at++] = base + mesh.indices[t];
      mergedIndices[at++] = base + mesh.indices[b.mirrored ? t + 2 : t + 1];
      mergedIndices[at++] = base + mesh.indices[b.mirrored ? t + 1 : t + 2];
    }
  }
  if (mergedVertices.empty()) return;
  if (!mergedVao) {
    CreateStreamBuffers(mergedVao, mergedVbo, mergedIbo);
    StreamAttribute<MergedVertex>(0, 3, offsetof(MergedVertex, position));
    StreamAttribute<MergedVertex>(1, 3, offsetof(MergedVertex, normal));
    StreamAttribute<MergedVertex>(2, 2, offsetof(MergedVertex, uv));
    StreamAttribute<MergedVertex>(10, 4, offsetof(MergedVertex, color));
    StreamAttribute<MergedVertex>(11, 4, offsetof(MergedVertex, emission));
    StreamAttribute<MergedVertex>(12, 3, offsetof(MergedVertex, surface));
  } else {
    glBindVertexArray(mergedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mergedVbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVertices.size() * sizeof(MergedVertex)),
               mergedVertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIndices.size() * sizeof(std::uint32_t)),
               mergedIndices.data(), GL_STREAM_DRAW);
}

// The merged vertex array: per-vertex material, and in place of the instance matrices (arrays
// off) the identity, as the vertices are in world space already.
void GLRenderer::BindMerged() {
  glBindVertexArray(mergedVao);
  for (GLuint c = 0; c < 4; ++c) {
    glm::vec4 column(0.f);
    column[static_cast<int>(c)] = 1.f;
    glVertexAttrib4fv(3 + c, glm::value_ptr(column));
  }
  for (GLuint c = 0; c < 3; ++c) {
    glm::vec3 column(0.f);
    column[static_cast<int>(c)] = 1.f;
    glVertexAttrib3fv(7 + c, glm::value_ptr(column));
  }
}

bool GLRenderer::InShadowMap(const DrawItem& item) const {
  if (!shadow.square) return true;
  const glm::vec2 p(shadow.view * glm::vec4(item.centre, 1.f));
  return glm::all(glm::lessThanEqual(glm::abs(p - shadow.centre), glm::vec2(shadow.half + item.radius)));
}

void GLRenderer::FindOnScreenTargets(std::vector<Camera*>::iterator first,
                                     std::vector<Camera*>::iterator last) {
  onScreen.clear();
  if (!stencil || !targetsOnScreen || first == last) return;
  for (auto c = first; c != last; ++c) {
    const Texture* texture = (*c)->targetTexture.get();
    // Shown on exactly one opaque surface of the viewer, and nowhere else this frame can see.
    const DrawItem* surface = nullptr;
    int shown = 0;
    for (const DrawItem& item : queue.opaque)
      if (item.renderer->material.ResolvedTexture() == texture) {
        surface = &item;
        ++shown;
      }
    if (shown != 1 || ui.Shows(texture)) continue;
    const auto inTransparent =
        std::any_of(queue.transparent.begin(), queue.transparent.end(),
                    [&](const DrawItem& i) { return i.renderer->material.ResolvedTexture() == texture; });
    // Another target camera may see the surface too: it would show a texture nothing drew into.
    const int layer = surface->renderer->object().layer();
    const auto seenByTarget =
        std::any_of(first, last, [&](const Camera* other) { return other != *c && other->SeesLayer(layer); });
    if (inTransparent || seenByTarget) continue;
    onScreen.push_back({*c, texture, surface->mesh, surface->model});
  }
}

bool GLRenderer::OnScreen(const Camera* camera) const {
  return std::any_of(onScreen.begin(), onScreen.end(),
                     [&](const OnScreenTarget& t) { return t.camera == camera; });
}

bool GLRenderer::ShowsOnScreenTarget(const Texture* texture) const {
  return texture && std::any_of(onScreen.begin(), onScreen.end(),
                                [&](const OnScreenTarget& t) { return t.texture == texture; });
}

namespace {
// Where a surface's texture coordinates (0,0), (1,0) and (0,1) fall in a view's normalised device
// coordinates, from the front-facing triangle that covers most of the view: the coordinates of a
// flat picture run evenly over it. False if the surface shows no such triangle or a corner lies
// behind the eye.
bool TextureCornersInView(const Mesh& mesh, const glm::mat4& model, const glm::mat4& viewProjection,
                          std::array<glm::vec2, 3>& corners) {
  const glm::mat4 toClip = viewProjection * model;
  // The eye in object space, where every view ray starts (w 0: the way to it, for a parallel view).
  const glm::vec4 eye = glm::inverse(toClip) * glm::vec4(0.f, 0.f, -1.f, 0.f);
  const auto inView = [&](glm::vec3 p, glm::vec2& ndc) {
    const glm::vec4 clip = toClip * glm::vec4(p, 1.f);
    if (clip.w <= 1e-6f) return false;
    ndc = glm::vec2(clip) / clip.w;
    return true;
  };
  float best = 0.f;
  glm::vec3 origin(0.f), alongU(0.f), alongV(0.f);
  glm::vec2 originUv(0.f);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const glm::vec3 toEye = eye.w != 0.f ? glm::vec3(eye) / eye.w - a.position : glm::vec3(eye);
    glm::vec2 pa, pb, pc;
    if (glm::dot(a.normal, toEye) <= 0.f || !inView(a.position, pa) || !inView(b.position, pb) ||
        !inView(c.position, pc))
      continue;
    const glm::vec2 sb = pb - pa, sc = pc - pa;
    const float covers = std::abs(sb.x * sc.y - sb.y * sc.x);
    const glm::vec2 du = b.uv - a.uv, dv = c.uv - a.uv;
    if (covers <= best || std::abs(du.x * dv.y - du.y * dv.x) < 1e-8f) continue;
    // position = a + U (u - a.u) + V (v - a.v) along both edges: [e1 e2] = [U V] [du dv].
    const glm::mat2 uvToEdges = glm::inverse(glm::mat2(du, dv));
    const glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
    alongU = e1 * uvToEdges[0][0] + e2 * uvToEdges[0][1];
    alongV = e1 * uvToEdges[1][0] + e2 * uvToEdges[1][1];
    origin = a.position;
    originUv = a.uv;
    best = covers;
  }
  if (best <= 0.f) return false;
  const glm::vec2 uvs[3] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}};
  for (std::size_t k = 0; k < 3; ++k) {
    const glm::vec2 d = uvs[k] - originUv;
    if (!inView(origin + alongU * d.x + alongV * d.y, corners[k])) return false;
  }
  return true;
}
}  // namespace

void GLRenderer::DrawOnScreen(const OnScreenTarget& target, const glm::mat4& viewProjection) {
  if (!farFill.id()) {
    // Built on first use: the driver keeps about a megabyte for each program.
    std::string error;
    if (!farFill.Build("far fill", glsl::FAR_FILL_VERTEX, glsl::FAR_FILL_FRAGMENT, error)) {
      LogError("far fill: " + error + "; target cameras draw into their textures");
      targetsOnScreen = false;
      return;
    }
    glGenVertexArrays(1, &farFillVao);
  }
  std::array<glm::vec2, 3> corners;
  if (!TextureCornersInView(*target.mesh, target.model, viewProjection, corners)) return;
  const Camera& camera = *target.camera;
  ++frameStats.cameras;
  ++frameStats.camerasOnScreen;
  // Only where the surface was seen; the scissor keeps the camera's triangles, which reach far
  // beyond the surface once carried onto it, out of every tile around it.
  const glm::vec2 o = corners[0], u = (corners[1] - corners[0]) * 0.5f, v = (corners[2] - corners[0]) * 0.5f;
  const glm::vec2 opposite = corners[1] + corners[2] - o;  // texture coordinates (1,1)
  const glm::vec2 lo = glm::min(glm::min(o, opposite), glm::min(corners[1], corners[2]));
  const glm::vec2 hi = glm::max(glm::max(o, opposite), glm::max(corners[1], corners[2]));
  const glm::vec2 screen = glm::vec2(Screen::width(), Screen::height());
  const glm::ivec2 from =
      glm::clamp(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * screen)), glm::ivec2(0), glm::ivec2(screen));
  const glm::ivec2 to =
      glm::clamp(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * screen)), glm::ivec2(0), glm::ivec2(screen));
  if (to.x <= from.x || to.y <= from.y) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(from.x, from.y, to.x - from.x, to.y - from.y);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilMask(0x00);
  // The camera's own clear there: its background (over the surface, whatever its clear flags),
  // and depth at the far plane.
  const bool background =
      camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
  farFill.Use();
  const Color& c = camera.backgroundColor;
  glUniform4f(farFill.Uniform("uColor"), c.r, c.g, c.b, 1.f);
  glColorMask(background, background, background, background);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(farFillVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The texture's square, (-1,-1) to (1,1) in the camera's own device coordinates, goes onto
  // the surface's texture coordinates in the viewer's: an affine map of x and y, applied in clip
  // space so that it holds after the division by w.
  glm::mat4 onto(1.f);
  onto[0] = glm::vec4(u.x, u.y, 0.f, 0.f);
  onto[1] = glm::vec4(v.x, v.y, 0.f, 0.f);
  onto[3] = glm::vec4(o + u + v, 0.f, 1.f);
  queue.Build(camera);
  queue.viewProjection = onto * queue.viewProjection;
  DrawQueue(camera);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glStencilMask(0xFF);
}

glm::ivec2 GLRenderer::BindTarget(const Camera& camera) {
  const Texture* target = camera.targetTexture.get();
  if (!target) return glm::ivec2(0);
  const glm::ivec2 size(target->width(), target->height());
  glActiveTexture(GL_TEXTURE0);
  const unsigned name = textures.Name(target);
  if (!targetFramebuffer) glGenFramebuffers(1, &targetFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  // One depth buffer serves every target, grown to the largest.
  if (glm::any(glm::greaterThan(size, targetDepthSize))) {
    targetDepthSize = glm::max(size, targetDepthSize);
    if (!targetDepth) glGenRenderbuffers(1, &targetDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetDepthSize.x, targetDepthSize.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("camera target " + target->name() + " cannot be drawn into");
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return glm::ivec2(0);
  }
  return size;
}

bool GLRenderer::MakeShadowMap() {
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Filtered comparisons: each tap blends four texels' results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Outside the map is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1.f, 1.f, 1.f, 1.f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!complete) LogError("the shadow map's framebuffer is not complete; shadows are off");
  return complete;
}

namespace {
glm::vec3 UpFor(glm::vec3 forward) {
  return std::abs(forward.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
}
}  // namespace

void GLRenderer::DrawShadowMap(const Camera& viewer, const std::vector<DrawItem>& receivers) {
  const Light* light = shadowsOn ? Light::ShadowCaster() : nullptr;
  if (!light) return;
  if (!shadowFramebuffer && !MakeShadowMap()) {
    shadowsOn = false;
    return;
  }
  const glm::vec3 forward = glm::normalize(light->transform().forward());
  const glm::vec3 origin = light->transform().position();
  // Every enabled opaque renderer that casts, kept where reaches says its bounds may matter.
  const auto gather = [&](auto reaches) {
    casters.clear();
    for (MeshRenderer* r : MeshRenderer::Enabled()) {
      if (!r->castShadows || r->material.IsTransparent() || NoShadowCasting::Covers(r->transform())) continue;
      const auto& mesh = r->mesh();
      if (!mesh || mesh->indices.empty()) continue;
      const glm::mat4 model = r->transform().localToWorldMatrix();
      const auto [c, radius] = WorldBounds(*mesh, model);
      if (reaches(c, radius)) casters.push_back({r, mesh, model, 0.f, c, radius});
    }
  };
  glm::mat4 view, projection;
  if (light->type == LightType::Directional) {
    // The box, in the light's space, around what the viewer sees within SHADOW_DISTANCE...
    view = glm::lookAtLH(glm::vec3(0.f), forward, UpFor(forward));
    const glm::vec3 eye = viewer.transform().position();
    const glm::vec3 look = viewer.transform().forward();
    const float reach = std::min(viewer.farClipPlane, SHADOW_DISTANCE);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const DrawItem& r : receivers) {
      if (glm::dot(r.centre - eye, look) - r.radius > reach) continue;
      const glm::vec3 p(view * glm::vec4(r.centre, 1.f));
      lo = glm::min(lo, p - r.radius);
      hi = glm::max(hi, p + r.radius);
    }
    if (lo.x > hi.x) return;
    // ...cut to the viewer's frustum up to there when that is larger still (a range's floor
    // reaches far beyond what it shows). A room stays whole, so that the map holds still, and
    // need not be drawn again, while the camera orbits inside it...
    const bool cut = std::max(hi.x - lo.x, hi.y - lo.y) > SHADOW_DISTANCE;
    if (cut) {
      glm::vec2 flo(1e30f), fhi(-1e30f);
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner = viewer.ViewportToWorldPoint(
            glm::vec3(k & 1, (k >> 1) & 1, k & 4 ? reach : std::max(1e-3f, viewer.nearClipPlane)));
        const glm::vec2 p(view * glm::vec4(corner, 1.f));
        flo = glm::min(flo, p);
        fhi = glm::max(fhi, p);
      }
      lo = glm::vec3(glm::max(glm::vec2(lo), flo), lo.z);
      hi = glm::vec3(glm::min(glm::vec2(hi), fhi), hi.z);
      if (lo.x >= hi.x || lo.y >= hi.y) return;
      // ...and kept while the cut still fits in the square drawn last, so that the aim's sway or a
      // look around does not draw the map again every frame. A new square takes a margin for that.
      const KeptSquare& k = keptSquare;
      if (k.valid && k.view == view && glm::all(glm::greaterThanEqual(glm::vec2(lo), k.lo)) &&
          glm::all(glm::lessThanEqual(glm::vec2(hi), k.hi)) && hi.z <= k.far) {
        lo = glm::vec3(k.lo, lo.z);
        hi = glm::vec3(k.hi, k.far);
      } else {
        const float margin = SHADOW_KEEP_MARGIN * std::max(hi.x - lo.x, hi.y - lo.y);
        lo -= glm::vec3(margin, margin, 0.f);
        hi += glm::vec3(margin, margin, margin);
        keptSquare = {true, view, glm::vec2(lo), glm::vec2(hi), hi.z};
      }
    } else {
      keptSquare.valid = false;
    }
    // ...square, in steps of a quarter octave and moved by whole texels, so that its edges do
    // not crawl as it follows the view.
    const float extent = std::exp2(std::ceil(std::log2(std::max(hi.x - lo.x, hi.y - lo.y)) * 4.f) / 4.f);
    const float texel = extent / static_cast<float>(SHADOW_MAP_SIZE);
    const glm::vec2 centre = glm::floor(glm::vec2(lo + hi) * 0.5f / texel) * texel;
    const float half = extent * 0.5f;
    // Casters out of view still shadow it: the near side takes in every caster over the box.
    gather([&](glm::vec3 c, float radius) {
      const glm::vec3 p(view * glm::vec4(c, 1.f));
      if (glm::any(glm::greaterThan(glm::abs(glm::vec2(p) - centre), glm::vec2(half + radius)))) return false;
      return p.z - radius <= hi.z;
    });
    for (const DrawItem& c : casters)
      lo.z = std::min(lo.z, glm::vec3(view * glm::vec4(c.centre, 1.f)).z - c.radius);
    projection = glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                 lo.z - 0.01f, hi.z + 0.01f);
    shadow.bias = glm::vec2(2.f * texel, 0.f);
    shadow.axis = glm::vec4(0.f);
    shadow.square = true;
    shadow.view = view;
    shadow.centre = centre;
    // The filter's reach and the normal offset's beyond the edge.
    shadow.half = half + 4.f * texel;
  } else {
    view = glm::lookAtLH(origin, origin + forward, UpFor(forward));
    const float range = std::max(1e-2f, light->range);
    // A little wider than the cone, so that its filtered edge stays inside the map.
    const float fov = glm::radians(std::clamp(light->spotAngle, 1.f, 170.f) + 4.f);
    projection = glm::perspectiveLH_NO(fov, 1.f, std::max(0.02f, range * 0.005f), range);
    gather([&](glm::vec3 c, float radius) { return glm::length(c - origin) <= range + radius; });
    // A texel widens with depth, and the offset with it.
    const float texelPerDepth = 2.f * std::tan(fov * 0.5f) / static_cast<float>(SHADOW_MAP_SIZE);
    shadow.bias = glm::vec2(0.f, 2.f * texelPerDepth);
    shadow.axis = glm::vec4(forward, -glm::dot(forward, origin));
    shadow.square = false;  // the spot's own reach already leaves out what its cone misses
  }
  if (casters.empty()) return;

  const glm::mat4 viewProjection = projection * view;
  // Into texture coordinates and depth: [-1, 1] to [0, 1].
  const glm::mat4 toTexture =
      glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
  shadow.matrix = toTexture * viewProjection;
  shadow.light = light;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);

  // One instanced call per mesh (and handedness), in an order that is the same every frame.
  const auto mirrored = [](const DrawItem& d) { return glm::determinant(glm::mat3(d.model)) < 0.f; };
  std::sort(casters.begin(), casters.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (mirrored(a) != mirrored(b)) return mirrored(b);
    return a.renderer < b.renderer;
  });
  // Nothing moved since the map was drawn (a still scene, seen still or orbiting): it stands.
  bool same = shadowDrawn && viewProjection == drawnViewProjection && casters.size() == drawnCasters.size();
  for (size_t i = 0; same && i < casters.size(); ++i)
    same = casters[i].mesh == drawnCasters[i].first && casters[i].model == drawnCasters[i].second;
  if (same) return;
  drawnCasters.resize(casters.size());
  for (size_t i = 0; i < casters.size(); ++i) drawnCasters[i] = {casters[i].mesh, casters[i].model};
  drawnViewProjection = viewProjection;
  shadowDrawn = true;
  frameStats.shadowCasters = static_cast<int>(casters.size());

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Depth pushed away by the surface's slope, against acne where the light grazes it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  depthOnly.Use();
  glUniformMatrix4fv(depthOnly.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  casterModels.resize(casters.size());
  for (size_t i = 0; i < casters.size(); ++i) casterModels[i] = casters[i].model;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterModels.size() * sizeof(glm::mat4)),
               casterModels.data(), GL_STREAM_DRAW);
  for (size_t first = 0; first < casters.size();) {
    const bool flipped = mirrored(casters[first]);
    size_t end = first + 1;
    while (end < casters.size() && casters[end].mesh == casters[first].mesh &&
           mirrored(casters[end]) == flipped)
      ++end;
    const int count = meshes.Bind(casters[first].mesh);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(3 + c);
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<void*>(first * sizeof(glm::mat4) + c * sizeof(glm::vec4)));
      glVertexAttribDivisor(3 + c, 1);
    }
    // The lit pass's other instance data is not in this buffer.
    for (GLuint a = 7; a <= 12; ++a) glDisableVertexAttribArray(a);
    if (flipped) glFrontFace(GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    if (flipped) glFrontFace(GL_CW);
    first = end;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

bool GLRenderer::DrawOffscreen(const Camera& camera, std::span<MeshRenderer* const> renderers,
                               std::span<Light* const> lights, Image* readBack) {
  if (!ready) return false;
  const glm::ivec2 size = BindTarget(camera);
  if (size.x <= 0) return false;
  const Shadow sceneShadow = shadow;
  shadow.light = nullptr;
  queue.Build(camera, renderers, lights);
  DrawCamera(camera, size, true);
  shadow = sceneShadow;
  if (readBack) {
    *readBack = Image(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, readBack->rgba.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindVertexArray(0);
  return true;
}

bool GLRenderer::SaveFrame(const std::string& path, std::string& error) const {
  const glm::ivec2 size = TargetSize();
  if (!ready) {
    error = "cannot write " + path + ": nothing is drawn";
    return false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return Image::SavePng(
      path, size.x, size.y,
      [&](int bottom, int count, std::uint8_t* rgba) {
        glReadPixels(0, bottom, size.x, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(count) * 4;
        for (size_t i = 3; i < bytes; i += 4) rgba[i] = 255;
      },
      error);
}

Image GLRenderer::ReadPixels() const {
  const glm::ivec2 size = TargetSize();
  Image image(size.x, size.y);
  if (!ready) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL's rows start at the bottom, as Image's do.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace tr
