#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLTextureCache.h"
#include "platform/render/LeakCheckPause.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/Window.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelPicture.h"
#include "tests/platform/render/RenderFixture.h"

namespace tr::test {
namespace {

// A UI layer of one quad, clipped to a rectangle.
class ClippedQuad : public UIDrawSource {
 public:
  glm::vec4 clip{0.f, 0.f, 16.f, 16.f};
  Color color{0.f, 1.f, 0.f, 1.f};
  const Texture* texture = nullptr;
  void BuildDrawList(UIDrawList& list, glm::vec2 screen) override {
    const UIVertex quad[4] = {{{0, 0}, {0, 0}, color},
                              {{screen.x, 0}, {1, 0}, color},
                              {{screen.x, screen.y}, {1, 1}, color},
                              {{0, screen.y}, {0, 1}, color}};
    list.AddQuad(quad, texture, clip);
  }
};

float Brightness(const Image& img, int x, int y) {
  const Color c = img.Pixel(x, y);
  return c.r + c.g + c.b;
}

// The largest difference of one channel of one pixel.
int WorstDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  return worst;
}

// Draws real frames offscreen when a display is there (Xvfb in CI); the tests skip without one.
class GLFrameTest : public RenderFixture {
 protected:
  ~GLFrameTest() override {
    gl.reset();  // before its window's context goes
    window.reset();
  }
  // False without a GL context, error saying why.
  bool OpenWindow() {
    WindowConfig config;
    config.hidden = true;
    config.size = {64, 64};
    window = Window::Open(config, error);
    return window != nullptr;
  }
  // The GL renderer takes the null one's place, drawing into a target of this size.
  bool StartRenderer(glm::ivec2 target) {
    renderer.reset();
    gl = std::make_unique<GLRenderer>(*window, target);
    return gl->Init(error);
  }

  // From the origin along +Z, onto a solid background.
  Camera* FrontCamera(Color background) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.f);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }

  // Straight down from 8 units over the origin, onto black.
  Camera* OverheadCamera() {
    Camera* cam = MakeCamera({0, 8, 0.5f}, {90, 0, 0}, 60.f);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.f, 0.f, 0.f, 1.f);
    return cam;
  }

  std::string error;
  std::unique_ptr<Window> window;
  std::unique_ptr<GLRenderer> gl;
};

TEST_F(GLFrameTest, OffscreenFrameShowsClearColourLightingWeaponCameraAndUi) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 64})) << error;
  Renderer::ambientLight = Color(0.f);

  Camera* cam = FrontCamera(Color(0.2f, 0.4f, 0.6f, 1.f));
  cam->cullingMask = ~(1 << 8);
  {
    const LeakCheckPause driverStartUp;  // the driver finishes starting on its first frame
    engine->Step();
  }
  Image frame = gl->ReadPixels();
  ASSERT_EQ(frame.width, 96);
  ASSERT_EQ(frame.height, 64);
  for (glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(95, 63), glm::ivec2(48, 32)}) {
    const Color c = frame.Pixel(p.x, p.y);
    EXPECT_NEAR(c.r, 0.2f, 0.01f);
    EXPECT_NEAR(c.g, 0.4f, 0.01f);
    EXPECT_NEAR(c.b, 0.6f, 0.01f);
  }

  // A box turned 45 degrees shows two faces; light travelling along +X falls on the left one.
  Object* box = Make("box", {0, 0, 3}, {0, 45, 0});
  box->transform().SetLocalScale(glm::vec3(2.f));
  box->AddComponent<MeshRenderer>()->material.color = Color(1.f);
  Make("sun", {0, 5, 0}, {0, 90, 0})->AddComponent<Light>()->type = LightType::Directional;
  // The weapon layer: behind the box in the world, but drawn over it by the weapon camera.
  Object* rifle = Make("rifle", {0, 0, 10});
  rifle->SetLayer(8);
  auto* red = rifle->AddComponent<MeshRenderer>();
  red->primitive = PrimitiveType::Quad;
  red->size = glm::vec3(0.5f);
  red->material.color = Color(1.f, 0.f, 0.f, 1.f);
  red->material.unlit = true;
  Camera* weapon = MakeCamera({0, 0, 0}, {0, 0, 0}, 10.f);
  weapon->depth = 1.f;
  weapon->clearFlags = CameraClearFlags::Depth;
  weapon->cullingMask = 1 << 8;
  ClippedQuad ui;
  UIDrawSource::Register(&ui);
  engine->Step();
  UIDrawSource::Unregister(&ui);
  frame = gl->ReadPixels();
  if (const char* dump = std::getenv("TENRING_RENDER_TEST_PNG")) Image::SavePng(dump, frame, error);

  const float litFace = Brightness(frame, 30, 32), darkFace = Brightness(frame, 66, 32);
  EXPECT_GT(litFace, 1.5f) << "the face turned to the light";
  EXPECT_LT(darkFace, 0.1f) << "the face turned away, no ambient light";
  const Color centre = frame.Pixel(48, 32);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.g + centre.b, 0.05f) << "the weapon camera draws over the world";
  EXPECT_EQ(frame.Pixel(4, 4), Color(0, 1, 0, 1)) << "inside the UI clip";
  EXPECT_NEAR(frame.Pixel(20, 4).b, 0.6f, 0.01f) << "outside the UI clip";
  EXPECT_EQ(gl->stats().cameras, 2);
  EXPECT_EQ(gl->stats().meshesDrawn, 2);
  Renderer::ambientLight = Color(0.22f, 0.22f, 0.25f, 1.f);
}

// Objects that share a mesh and material go out as one instanced call; the pixels must be those
// of one call per object, colours, mirroring, textures and per-object light sets included.
// A coverage texture (one channel) draws as white with its alpha, as an RGBA one would.
TEST_F(GLFrameTest, ACoverageTextureDrawsAsWhiteWithItsAlpha) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({32, 16})) << error;
  FrontCamera(Color(0.f, 0.f, 1.f, 1.f));
  Image coverage = Image::Alpha(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) coverage.SetPixel(x, y, Color(0.f, 0.f, 0.f, 1.f));  // the left half
  EXPECT_EQ(coverage.Pixel(0, 1), Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(coverage.Pixel(3, 0), Color(1.f, 1.f, 1.f, 0.f));
  auto texture = std::make_shared<Texture>(std::move(coverage), "coverage");
  texture->filter = FilterMode::Point;
  ClippedQuad ui;
  ui.clip = glm::vec4(-1.f);
  ui.color = Color(1.f, 0.5f, 0.f, 1.f);
  ui.texture = texture.get();
  UIDrawSource::Register(&ui);
  engine->Step();
  UIDrawSource::Unregister(&ui);
  const Image frame = gl->ReadPixels();
  const Color left = frame.Pixel(4, 8), right = frame.Pixel(28, 8);
  EXPECT_NEAR(left.r, 1.f, 0.01f);
  EXPECT_NEAR(left.g, 0.5f, 0.01f);
  EXPECT_NEAR(left.b, 0.f, 0.01f);
  EXPECT_EQ(right, Color(0.f, 0.f, 1.f, 1.f)) << "no coverage: the background shows";
}

// A frame saved band by band is the frame read back whole, the right way up, for a height that
// is no whole number of bands.
TEST_F(GLFrameTest, ASavedFrameIsTheFrameReadBack) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({40, 70})) << error;
  FrontCamera(Color(0.f, 0.f, 1.f, 1.f));
  ClippedQuad ui;  // green in the bottom left corner
  UIDrawSource::Register(&ui);
  engine->Step();
  UIDrawSource::Unregister(&ui);
  const Image frame = gl->ReadPixels();
  ASSERT_EQ(frame.Pixel(2, 2), Color(0, 1, 0, 1));
  const std::string file = (std::filesystem::temp_directory_path() / "tenring-saved-frame.png").string();
  ASSERT_TRUE(gl->SaveFrame(file, error)) << error;
  Image saved;
  ASSERT_TRUE(Image::LoadFile(file, saved, error)) << error;
  std::filesystem::remove(file);
  ASSERT_EQ(saved.width, 40);
  ASSERT_EQ(saved.height, 70);
  EXPECT_EQ(saved.rgba, frame.rgba);
}

// Props of one size share their meshes, and go out instanced; props of as many sizes are as many
// small meshes, and go out merged. Either way the pixels are those of one call per object.
class BatchedDraws : public GLFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchedDraws, MatchOneCallPerObject) {
  const bool sizes = GetParam();
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({128, 96})) << error;

  Camera* cam = MakeCamera({0, 2, -6}, {15, 0, 0}, 60.f);
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1.f);
  auto checker = std::make_shared<Texture>(ImageGen::Disc(32, Color(1.f), 0.3f), "disc");
  for (int i = 0; i < 12; ++i) {
    Object* o = Make("prop", {static_cast<float>(i % 4 - 2) * 1.5f, 0.5f, static_cast<float>(i / 4) * 1.5f},
                     {0, static_cast<float>(i * 29), 0});
    if (i == 5) o->transform().SetLocalScale({-1, 1, 1});  // mirrored
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = i % 2 ? PrimitiveType::Sphere : PrimitiveType::Box;
    r->size = glm::vec3(sizes ? 0.4f + 0.03f * static_cast<float>(i) : 0.9f);
    r->material.color = Color(0.3f + 0.06f * static_cast<float>(i), 0.8f, 0.5f, 1.f);
    if (i % 3 == 0) r->material.SetTexture(checker);
    // The rest of the material differs within a batch too: it travels with each instance.
    r->material.emission = Color(i % 4 == 1 ? 0.3f : 0.f, 0.f, 0.05f * static_cast<float>(i % 3), 1.f);
    r->material.specular = 0.2f + 0.1f * static_cast<float>(i % 3);
    r->material.shininess = 8.f + 16.f * static_cast<float>(i % 4);
    r->material.textureScale = glm::vec2(1.f + static_cast<float>(i % 2), 1.f);
  }
  // Panes one behind another, drawn back to front whether merged or not.
  for (int i = 0; i < 3; ++i) {
    auto* r = Make("pane", {0.2f * static_cast<float>(i), 1.2f, 2.5f - 0.4f * static_cast<float>(i)})
                  ->AddComponent<MeshRenderer>();
    r->primitive = PrimitiveType::Quad;
    r->size = glm::vec3(sizes ? 0.6f + 0.05f * static_cast<float>(i) : 0.6f);
    r->material.renderMode = RenderMode::Transparent;
    r->material.color = Color(i == 0 ? 1.f : 0.f, i == 1 ? 1.f : 0.f, i == 2 ? 1.f : 0.f, 0.5f);
  }
  auto* floor = Make("floor")->AddComponent<MeshRenderer>();
  floor->primitive = PrimitiveType::Plane;
  floor->size = {20, 1, 20};
  Make("sun", {0, 5, 0}, {50, 30, 0})->AddComponent<Light>()->type = LightType::Directional;
  // Short-range lights reach some props and not others, so light sets differ within a batch.
  for (int i = 0; i < 3; ++i) {
    auto* l = Make("lamp", {static_cast<float>(i - 1) * 3.f, 1.5f, 1.f}, {70, 0, 0})->AddComponent<Light>();
    l->type = i == 1 ? LightType::Spot : LightType::Point;
    l->range = 2.5f;
    l->spotAngle = 60;
    l->color = Color(1.f, 0.5f + 0.2f * static_cast<float>(i), 0.4f, 1.f);
  }
  {
    const LeakCheckPause driverStartUp;
    engine->Step();
  }
  const Image batched = gl->ReadPixels();
  const int batchedCalls = gl->stats().meshDrawCalls;
  gl->SetBatching(false);
  {
    const LeakCheckPause driverVariants;  // one call per object builds more of the driver's pipeline variants
    engine->Step();
  }
  const Image single = gl->ReadPixels();
  EXPECT_EQ(gl->stats().meshDrawCalls, 16);
  EXPECT_LT(batchedCalls, sizes ? 12 : 16) << "16 meshes of their own, or 3 shared";
  EXPECT_EQ(gl->stats().meshesDrawn, 16);

  const int worst = WorstDifference(batched, single);
  int lit = 0;
  for (int y = 0; y < single.height; ++y)
    for (int x = 0; x < single.width; ++x) lit += Brightness(single, x, y) > 0.5f;
  EXPECT_LE(worst, 1) << "instanced or merged and single draws differ";
  EXPECT_GT(lit, single.width * single.height / 4) << "the scene is in view";
}

INSTANTIATE_TEST_SUITE_P(GLFrameTest, BatchedDraws, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ManySizes" : "OneSize"; });

// Boxes that differ only in their glow share one draw call, and each still glows its own colour.
TEST_F(GLFrameTest, EachInstanceOfADrawKeepsItsOwnMaterial) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 64})) << error;
  FrontCamera(Color(0.f, 0.f, 0.f, 1.f));
  const Color glows[] = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}};
  for (int i = 0; i < 2; ++i) {
    auto* r = Make("box", {i == 0 ? -1.2f : 1.2f, 0.f, 4.f})->AddComponent<MeshRenderer>();
    r->primitive = PrimitiveType::Box;
    r->size = glm::vec3(1.f);
    r->material.color = Color(0.f, 0.f, 0.f, 1.f);
    r->material.specular = 0.f;
    r->material.emission = glows[i];
  }
  {
    const LeakCheckPause driverStartUp;
    engine->Step();
  }
  const Image frame = gl->ReadPixels();
  EXPECT_EQ(gl->stats().meshDrawCalls, 1);
  // The left box is on the image's left: the camera looks along +Z with +X to its right.
  const Color left = frame.Pixel(frame.width / 4, frame.height / 2);
  const Color right = frame.Pixel(frame.width * 3 / 4, frame.height / 2);
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(left.g, 0.1f);
  EXPECT_GT(right.g, 0.9f);
  EXPECT_LT(right.r, 0.1f);
}

// A material without a highlight takes a variant that leaves the highlight out: the same pixels
// as one with a highlight too faint to show, and darker than a shiny one where the lights glint.
TEST_F(GLFrameTest, MatteMaterialsLoseOnlyTheirHighlight) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 96})) << error;

  Camera* cam = MakeCamera({0, 1.5f, -4}, {15, 0, 0}, 60.f);
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.f, 0.f, 0.f, 1.f);
  std::vector<MeshRenderer*> surfaces;
  for (PrimitiveType kind : {PrimitiveType::Sphere, PrimitiveType::Plane}) {
    auto* r = Make(kind == PrimitiveType::Sphere ? "ball" : "floor",
                   {0, kind == PrimitiveType::Sphere ? 0.6f : 0.f, 0})
                  ->AddComponent<MeshRenderer>();
    r->primitive = kind;
    r->size = kind == PrimitiveType::Sphere ? glm::vec3(1.2f) : glm::vec3(8, 1, 8);
    r->material.color = Color(0.5f, 0.5f, 0.5f, 1.f);
    surfaces.push_back(r);
  }
  Make("sun", {0, 5, 0}, {40, 20, 0})->AddComponent<Light>()->type = LightType::Directional;
  auto* lamp = Make("lamp", {1.2f, 1.5f, -1.f})->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 5;
  auto* spot = Make("spot", {-1.f, 3.f, 0.f}, {80, 0, 0})->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->range = 6;
  spot->spotAngle = 50;

  const auto frame = [&](float specular) {
    for (auto* r : surfaces) r->material.specular = specular;
    const LeakCheckPause driverVariants;
    engine->Step();
    return gl->ReadPixels();
  };
  const Image matte = frame(0.f);
  const Image faint = frame(1e-6f);
  const Image shiny = frame(1.f);
  const int worst = WorstDifference(matte, faint);
  int brighter = 0, lit = 0;
  for (int y = 0; y < matte.height; ++y)
    for (int x = 0; x < matte.width; ++x) {
      lit += Brightness(matte, x, y) > 0.3f;
      brighter += Brightness(shiny, x, y) > Brightness(matte, x, y) + 0.1f;
    }
  EXPECT_LE(worst, 1) << "the matte variant lights differently";
  EXPECT_GT(lit, matte.width * matte.height / 4) << "the scene is in view and lit";
  EXPECT_GT(brighter, 20) << "no highlight on the shiny surfaces";
}

// Two directional lights, one on each face a turned box shows: the second runs in the loop of
// local lights, far away, and lights its face as the first does, by its own intensity.
TEST_F(GLFrameTest, ASecondDirectionalLightLightsAsTheFirst) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 64})) << error;
  Renderer::ambientLight = Color(0.f);
  FrontCamera(Color(0.f, 0.f, 0.f, 1.f));
  Object* box = Make("box", {0, 0, 3}, {0, 45, 0});
  box->transform().SetLocalScale(glm::vec3(2.f));
  auto* r = box->AddComponent<MeshRenderer>();
  r->material.color = Color(1.f);
  r->material.specular = 0.f;
  auto* key = Make("key", {0, 5, 0}, {0, 90, 0})->AddComponent<Light>();  // along +X: the left face
  key->type = LightType::Directional;
  auto* fill = Make("fill", {0, 5, 0}, {0, -90, 0})->AddComponent<Light>();  // along -X: the right one
  fill->type = LightType::Directional;
  fill->intensity = 0.5f;
  {
    const LeakCheckPause driverVariants;
    engine->Step();
  }
  const Image frame = gl->ReadPixels();
  Renderer::ambientLight = Color(0.22f, 0.22f, 0.25f, 1.f);
  // Each face is turned 45 degrees from its light.
  EXPECT_NEAR(frame.Pixel(30, 32).r, 0.707f, 0.03f);
  EXPECT_NEAR(frame.Pixel(66, 32).r, 0.354f, 0.03f);
}

// A variant no draw uses for a while is dropped, and built again, drawing the same, when the
// object that needs it comes back.
TEST_F(GLFrameTest, AnIdleLitVariantIsDroppedAndBuiltAgainWhenNeeded) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({32, 32})) << error;
  FrontCamera(Color(0.f, 0.f, 0.f, 1.f));
  Object* ball = Make("ball", {0, 0, 3});
  auto* r = ball->AddComponent<MeshRenderer>();
  r->primitive = PrimitiveType::Sphere;
  r->material.color = Color(1.f);
  auto* lamp = Make("lamp", {0, 0, 1})->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 5;
  const LeakCheckPause driverVariants;
  engine->Step();
  const Image before = gl->ReadPixels();
  const int built = gl->litPrograms();
  ball->SetActive(false);
  engine->StepFrames(static_cast<int>(GLRenderer::LIT_IDLE_FRAMES) + 240);
  EXPECT_LT(gl->litPrograms(), built) << "the ball's variant is kept though nothing draws with it";
  ball->SetActive(true);
  engine->Step();
  EXPECT_GT(Brightness(before, 16, 16), 0.5f) << "the ball is in view and lit";
  EXPECT_LE(WorstDifference(before, gl->ReadPixels()), 1);
}

// A cube resting on a floor, seen from straight above, with the key light coming in at 45
// degrees from -Z: its shadow falls on the floor beyond the cube's +Z face. For each kind of key
// light, the floor in the shadow is dark right up to the cube (no gap under a resting object),
// the floor outside it is lit exactly as without shadows (no acne), and the light's "shadows"
// field switches it.
TEST_F(GLFrameTest, TheKeyLightCastsContactShadowsWithoutAcne) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({128, 96})) << error;
  Renderer::ambientLight = Color(0.1f, 0.1f, 0.1f, 1.f);
  Camera* cam = OverheadCamera();
  auto* floor = Make("floor", {0, 0, 0})->AddComponent<MeshRenderer>();
  floor->size = {12, 0.1f, 12};
  auto* cube = Make("cube", {0, 0.55f, 0})->AddComponent<MeshRenderer>();
  cube->size = glm::vec3(1.f);

  const auto brightness = [&](const Image& img, glm::vec3 world) {
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    return Brightness(img, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const glm::vec3 contact(0, 0.05f, 0.62f), shade(0, 0.05f, 1.2f), open(2.5f, 0.05f, 1.f),
      far(-2.5f, 0.05f, -2.f);
  struct Case {
    const char* name;
    LightType type;
    glm::vec3 position;
  };
  for (const Case& c : {Case{"directional", LightType::Directional, {0, 6, -6}},
                        Case{"spot", LightType::Spot, {0, 5, -3.5f}}}) {
    SCOPED_TRACE(c.name);
    Object* lamp = Make("lamp", c.position, {45, 0, 0});
    auto* light = lamp->AddComponent<Light>();
    light->type = c.type;
    light->range = 15;
    light->spotAngle = 100;
    const auto frame = [&](bool shadows) {
      light->shadows = shadows;
      const LeakCheckPause driverVariants;
      engine->Step();
      return gl->ReadPixels();
    };
    const Image without = frame(false);
    const Image with = frame(true);
    if (const char* dump = std::getenv("TENRING_RENDER_TEST_PNG")) Image::SavePng(dump, with, error);
    for (glm::vec3 p : {contact, shade})
      EXPECT_LT(brightness(with, p), 0.5f * brightness(without, p)) << "in the shadow at z " << p.z;
    for (glm::vec3 p : {open, far}) {
      EXPECT_GT(brightness(without, p), 0.6f) << "the floor is lit at " << p.x << ", " << p.z;
      EXPECT_NEAR(brightness(with, p), brightness(without, p), 0.02f) << "outside the shadow at " << p.x;
    }
    EXPECT_LE(WorstDifference(frame(false), without), 1) << "shadows off draws as before";
    // The map is kept while nothing moves; a cube that moves takes its shadow along.
    frame(true);
    cube->transform().SetPosition({2.5f, 0.55f, 0});
    const Image moved = frame(true);
    EXPECT_NEAR(brightness(moved, shade), brightness(without, shade), 0.02f) << "the old shadow is gone";
    EXPECT_LT(brightness(moved, open), 0.5f * brightness(without, open)) << "the shadow moved with the cube";
    cube->transform().SetPosition({0, 0.55f, 0});
    engine->DestroyNow(lamp);
  }
  Renderer::ambientLight = Color(0.22f, 0.22f, 0.25f, 1.f);
}

// What a NoShadowCasting object holds casts nothing, and moving it leaves the map as it was.
TEST_F(GLFrameTest, HeldObjectsCastNoShadowsAndLeaveTheMapStanding) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({128, 96})) << error;
  Camera* cam = OverheadCamera();
  Make("floor", {0, 0, 0})->AddComponent<MeshRenderer>()->size = {12, 0.1f, 12};
  Make("lamp", {0, 6, -6}, {45, 0, 0})->AddComponent<Light>()->type = LightType::Directional;
  Object* hands = Make("hands", {0, 0.55f, 0});
  hands->AddComponent<NoShadowCasting>();
  Object* held = Make("held", {0, 0.55f, 0});
  held->transform().SetParent(&hands->transform());
  held->AddComponent<MeshRenderer>();
  const LeakCheckPause driverVariants;
  engine->Step();
  EXPECT_EQ(gl->stats().shadowCasters, 1) << "the floor alone";
  const glm::vec3 shade = cam->WorldToScreenPoint({0, 0.05f, 1.2f});
  const float lit = Brightness(gl->ReadPixels(), static_cast<int>(shade.x), static_cast<int>(shade.y));
  hands->transform().SetPosition({0.5f, 0.55f, 0});
  engine->Step();
  EXPECT_EQ(gl->stats().shadowCasters, 0) << "the map stands";
  hands->GetComponent<NoShadowCasting>()->SetEnabled(false);
  engine->Step();
  EXPECT_EQ(gl->stats().shadowCasters, 2) << "cast again once let go";
  hands->transform().SetPosition({0, 0.55f, 0});
  engine->Step();
  const Image shadowed = gl->ReadPixels();
  EXPECT_LT(Brightness(shadowed, static_cast<int>(shade.x), static_cast<int>(shade.y)), 0.5f * lit);
}

// On a floor far larger than the map's reach, the map follows the view: a small turn (the aim's
// sway) keeps the map drawn last, a large one draws it again.
TEST_F(GLFrameTest, AMapThatFollowsTheViewStandsThroughASmallTurn) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 64})) << error;
  Camera* cam = MakeCamera({0, 1.7f, 0}, {10, 0, 0}, 60.f);
  cam->clearFlags = CameraClearFlags::SolidColor;
  Make("floor", {0, -0.05f, 0})->AddComponent<MeshRenderer>()->size = {200, 0.1f, 200};
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.f * static_cast<float>(i));
    Make("post", {8.f * std::sin(a), 1.f, 8.f * std::cos(a)})->AddComponent<MeshRenderer>()->size = {0.5f, 2,
                                                                                                     0.5f};
  }
  Make("sun", {0, 10, 0}, {50, 30, 0})->AddComponent<Light>()->type = LightType::Directional;
  const auto castersAfterTurningTo = [&](float yaw) {
    cam->transform().SetEulerAngles({10.f, yaw, 0.f});
    const LeakCheckPause driverVariants;
    engine->Step();
    return gl->stats().shadowCasters;
  };
  EXPECT_GT(castersAfterTurningTo(0.f), 0);
  EXPECT_EQ(castersAfterTurningTo(2.f), 0) << "a small turn keeps the map";
  EXPECT_EQ(castersAfterTurningTo(-1.f), 0);
  EXPECT_GT(castersAfterTurningTo(60.f), 0) << "a large turn needs a new one";
}

// A UI layer of quads given as (rectangle in pixels, colour, texture, clip, coverage only).
class QuadLayer : public UIDrawSource {
 public:
  struct Quad {
    glm::vec4 rect;
    Color color;
    const Texture* texture = nullptr;
    glm::vec4 clip{0.f, 0.f, -1.f, -1.f};
    bool coverage = false;
  };
  std::vector<Quad> quads;
  void BuildDrawList(UIDrawList& list, glm::vec2) override {
    for (const Quad& q : quads) {
      const glm::vec2 lo(q.rect.x, q.rect.y), hi = lo + glm::vec2(q.rect.z, q.rect.w);
      const UIVertex corners[4] = {{lo, {0, 0}, q.color},
                                   {{hi.x, lo.y}, {1, 0}, q.color},
                                   {hi, {1, 1}, q.color},
                                   {{lo.x, hi.y}, {0, 1}, q.color}};
      list.AddQuad(corners, q.texture, q.clip, q.coverage);
    }
  }
};

// The cameras leave out what opaque UI covers: the frame is the same with and without, and only
// quads whose every pixel is opaque, whole inside their clip, count.
TEST_F(GLFrameTest, OpaqueUiHidesTheCamerasPixelsWithoutChangingAny) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({128, 96})) << error;
  OverheadCamera();
  Make("floor", {0, 0, 0})->AddComponent<MeshRenderer>()->size = {12, 0.1f, 12};
  Make("box", {0, 0.5f, 0}, {0, 30, 0})->AddComponent<MeshRenderer>();
  Make("lamp", {0, 6, -6}, {45, 0, 0})->AddComponent<Light>()->type = LightType::Directional;
  // The held layer's camera, drawn after the world's over its cleared depth.
  Object* held = Make("held", {0.4f, 7.f, 0.5f});
  held->SetLayer(8);
  held->AddComponent<MeshRenderer>()->size = glm::vec3(0.3f);
  Camera* overlay = MakeCamera({0, 8, 0.5f}, {90, 0, 0}, 60.f);
  overlay->depth = 1.f;
  overlay->clearFlags = CameraClearFlags::Depth;
  overlay->cullingMask = 1 << 8;
  Image holed(4, 4);
  for (size_t i = 0; i < holed.rgba.size(); ++i) holed.rgba[i] = 255;
  const Texture solid(holed, "solid");
  holed.rgba[3] = 254;
  const Texture seeThrough(holed, "one texel not opaque");
  QuadLayer layer;
  const Color opaque(0.2f, 0.3f, 0.4f, 1.f), half(0.9f, 0.1f, 0.1f, 0.5f);
  layer.quads = {
      {{10, 10, 40, 30}, opaque},                                        // counts
      {{60, 10, 30, 30}, half},                                          // translucent
      {{70, 50, 30.5f, 20.25f}, opaque, &solid},                         // counts: opaque texels
      {{20, 50, 20, 20}, opaque, &seeThrough},                           // one texel lets through
      {{40, 60, 20, 20}, opaque, &solid, {0.f, 0.f, -1.f, -1.f}, true},  // coverage, as glyphs
      {{100, 10, 20, 20}, opaque, nullptr, {95.f, 5.f, 30.f, 30.f}},     // counts: inside its clip
      {{100, 40, 20, 20}, opaque, nullptr, {100.f, 40.f, 10.f, 10.f}},   // cut by its clip
  };
  UIDrawSource::Register(&layer);
  gl->SetUIOcclusion(false);
  {
    const LeakCheckPause driverVariants;
    engine->Step();
  }
  const Image shaded = gl->ReadPixels();
  gl->SetUIOcclusion(true);
  engine->Step();
  UIDrawSource::Unregister(&layer);
  EXPECT_EQ(gl->uiOccluderTriangles(), 6);
  EXPECT_EQ(WorstDifference(shaded, gl->ReadPixels()), 0);
}

// UI whose texture a vertex colour can stand for (a generated ramp, plain white) is drawn without
// it, and looks as it does sampled.
TEST_F(GLFrameTest, RampsAndWhiteInTheUiLookAsSampled) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({128, 96})) << error;
  OverheadCamera();
  GeneratedTexture recipe;
  recipe.kind = GeneratedTexture::Kind::Gradient;
  recipe.width = 8;
  recipe.height = 64;
  recipe.colors = {Color(0.1f, 0.2f, 0.3f, 1.f), Color(0.9f, 0.7f, 0.5f, 0.9f)};
  const Texture& ramp = *recipe.texture();
  ASSERT_TRUE(ramp.ramp.has_value());
  Texture sampled = ramp;  // the same pixels, looked up
  sampled.ramp.reset();
  const Texture white(ImageGen::Solid(4, 4, Color(1.f)), "white");
  ASSERT_TRUE(white.IsWhite());
  ASSERT_FALSE(sampled.IsWhite());
  const Color tint(0.8f, 0.9f, 1.f, 1.f);
  QuadLayer layer;
  const auto frame = [&](const Texture* gradient) {
    layer.quads = {{{4, 4, 60, 88}, tint, gradient},
                   {{70, 4, 50, 40}, tint, gradient, {72.f, 0.f, 40.f, 30.f}},
                   {{70, 50, 50, 40}, Color(0.3f, 0.6f, 0.2f, 0.7f), &white}};
    engine->Step();
    return gl->ReadPixels();
  };
  UIDrawSource::Register(&layer);
  Image byColour;
  {
    const LeakCheckPause driverVariants;
    byColour = frame(&ramp);
  }
  const Image bySampling = frame(&sampled);
  UIDrawSource::Unregister(&layer);
  EXPECT_LE(WorstDifference(byColour, bySampling), 3) << "the texels' rounding to bytes aside";
  EXPECT_GT(Brightness(byColour, 30, 90), Brightness(byColour, 30, 6) + 0.3f) << "the ramp runs up the quad";
}

// A texture that is gone gives its GPU copy back at the cache's next bind; a camera's target keeps
// no pixels in memory.
TEST_F(GLFrameTest, ATextureThatIsGoneFreesItsGpuCopies) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  GLTextureCache cache;
  auto kept = std::make_shared<Texture>(Image(4, 4, Color(1.f)));
  auto gone = std::make_shared<Texture>(Image(4, 4, Color(1.f)));
  const unsigned keptName = cache.Name(kept.get());
  const unsigned goneName = cache.Name(gone.get());
  // The UI's copy of a texture with mip levels is a second one, and goes with it too.
  cache.BindLevelZero(gone.get());
  const unsigned goneLevelZero = gone->gpuLevelZeroHandle;
  ASSERT_TRUE(glIsTexture(goneName));
  ASSERT_TRUE(glIsTexture(goneLevelZero));
  EXPECT_NE(goneLevelZero, goneName);
  GLint levels = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &levels);
  EXPECT_EQ(levels, GL_LINEAR) << "level 0 alone";
  gone.reset();
  cache.Bind(nullptr);
  EXPECT_FALSE(glIsTexture(goneName));
  EXPECT_FALSE(glIsTexture(goneLevelZero));
  EXPECT_TRUE(glIsTexture(keptName));
  EXPECT_EQ(cache.Name(kept.get()), keptName) << "a live texture keeps its copy";
  kept->mipmaps = false;
  cache.BindLevelZero(kept.get());
  EXPECT_EQ(kept->gpuLevelZeroHandle, 0u) << "a texture without levels serves as it is";

  auto target = Texture::RenderTarget(32, 16);
  EXPECT_TRUE(target->image().Empty());
  EXPECT_EQ(glm::ivec2(target->width(), target->height()), glm::ivec2(32, 16));
}

// A camera with a target texture draws into it before the screen's cameras and not on screen;
// the screen then shows the texture like any other. Its aspect is the texture's. Shown on one
// opaque surface alone, the camera draws straight onto that surface's pixels instead, and the
// picture is the same, turned with the surface; shown on two, it goes through its texture.
TEST_F(GLFrameTest, ACameraDrawsIntoItsTargetTexture) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(StartRenderer({96, 64})) << error;
  Camera* screen = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.f);
  screen->clearFlags = CameraClearFlags::SolidColor;
  screen->backgroundColor = Color(0.f, 0.f, 1.f, 1.f);
  screen->cullingMask = 1 << 0;
  Camera* scope = MakeCamera({0, 0, 0}, {0, 0, 0}, 20.f);
  scope->depth = -5.f;  // drawn first whatever its depth
  scope->targetTexture = Texture::RenderTarget(32, 16);
  scope->clearFlags = CameraClearFlags::SolidColor;
  scope->backgroundColor = Color(0.f, 1.f, 0.f, 1.f);
  scope->cullingMask = 1 << 3;
  EXPECT_FLOAT_EQ(scope->aspect(), 2.f);
  // Seen by the scope alone: a red quad filling the middle of its view, and a white one at its
  // top right, which shows whether the picture comes out turned or mirrored.
  const auto seenByScope = [&](const char* name, glm::vec3 at, float size, Color color) {
    Object* o = Make(name, at);
    o->SetLayer(3);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = PrimitiveType::Quad;
    r->size = glm::vec3(size);
    r->material.color = color;
    r->material.unlit = true;
  };
  seenByScope("mark", {0, 0, 5}, 0.6f, Color(1.f, 0.f, 0.f, 1.f));
  seenByScope("corner", {1.1f, 0.55f, 5}, 0.4f, Color(1.f, 1.f, 1.f, 1.f));
  // On screen: a quad textured with the scope's picture, covering the left half of the view,
  // turned a little about the view's axis.
  auto* picture = Make("picture", {-1.f, 0, 2}, {0, 0, 20})->AddComponent<MeshRenderer>();
  picture->primitive = PrimitiveType::Quad;
  picture->size = {1.6f, 1.6f, 1.f};
  picture->material.unlit = true;
  picture->material.SetTexture(scope->targetTexture);
  const auto frame = [&](bool onScreen) {
    gl->SetTargetsOnScreen(onScreen);
    const LeakCheckPause driverStartUp;
    engine->Step();
    return gl->ReadPixels();
  };
  const Image direct = frame(true);
  EXPECT_EQ(gl->stats().camerasOnScreen, 1);
  EXPECT_EQ(gl->stats().cameras, 2);
  const Image throughTexture = frame(false);
  EXPECT_EQ(gl->stats().camerasOnScreen, 0);
  EXPECT_EQ(gl->stats().cameras, 2);
  if (const char* dump = std::getenv("TENRING_RENDER_TEST_PNG")) Image::SavePng(dump, direct, error);

  const glm::vec3 middle = screen->WorldToScreenPoint({-1.f, 0, 2});
  const glm::vec3 edge = screen->WorldToScreenPoint({-1.65f, 0.2f, 2});
  for (const Image* f : {&direct, &throughTexture}) {
    const Color centre = f->Pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    const Color side = f->Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_GT(centre.r, 0.9f) << "the scope's red mark";
    EXPECT_LT(centre.g + centre.b, 0.1f);
    EXPECT_GT(side.g, 0.9f) << "the scope's background";
    EXPECT_LT(side.r + side.b, 0.1f);
    EXPECT_EQ(f->Pixel(90, 32), Color(0, 0, 1, 1)) << "the mark is not on screen itself";
  }
  // Pixel for pixel the same but along the edges of what the picture shows, where a texel's
  // filtering and a pixel's coverage part.
  int apart = 0, white = 0, whiteApart = 0;
  for (int y = 0; y < direct.height; ++y)
    for (int x = 0; x < direct.width; ++x) {
      const Color a = direct.Pixel(x, y), b = throughTexture.Pixel(x, y);
      apart += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.5f;
      const bool whiteA = a.r + a.g + a.b > 2.7f, whiteB = b.r + b.g + b.b > 2.7f;
      white += whiteA;
      whiteApart += whiteA != whiteB;
    }
  EXPECT_GT(white, 4) << "the white corner is in the picture";
  EXPECT_LE(whiteApart, white / 3) << "the white corner is elsewhere in one of the two";
  EXPECT_LT(apart, direct.width * direct.height / 40) << "the two ways show different pictures";

  // Shown twice, the texture serves both surfaces.
  auto* again = Make("again", {1.f, 0, 2})->AddComponent<MeshRenderer>();
  again->primitive = PrimitiveType::Quad;
  again->size = {0.5f, 0.5f, 1.f};
  again->material.unlit = true;
  again->material.SetTexture(scope->targetTexture);
  const Image twice = frame(true);
  EXPECT_EQ(gl->stats().camerasOnScreen, 0);
  const glm::vec3 second = screen->WorldToScreenPoint({1.f, 0, 2});
  EXPECT_GT(twice.Pixel(static_cast<int>(second.x), static_cast<int>(second.y)).r, 0.9f);
}

// A template on disk: a long body, and a sight kept hidden until fitted.
class ModelPictureTest : public GLFrameTest {
 protected:
  ModelPictureTest() {
    RegisterRenderComponents();
    root = std::filesystem::temp_directory_path() / ("tenring-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "gun.json") << R"({"root": {"name": "gun", "children": [
      {"name": "body", "components": [{"type": "MeshRenderer", "fields": {
        "size": [0.2, 0.3, 1.2], "material": {"color": "#C04020"}}}]},
      {"name": "sight", "active": false, "position": [0, 0.25, 0], "components": [{"type": "MeshRenderer",
        "fields": {"primitive": "Cylinder", "size": [0.1, 0.1, 0.1], "material": {"color": "#2040C0"}}}]}]}})";
    Assets::SetRoot(root);
    Templates::Clear();
    ui::ModelPicture::ClearCache();
  }
  ~ModelPictureTest() override {
    ui::ModelPicture::ClearCache();
    Templates::Clear();
    std::filesystem::remove_all(root);
  }
  int Objects() const {
    int n = 0;
    engine->VisitObjects(true, [&](const Object&) { return ++n, true; });
    return n;
  }
  std::filesystem::path root;
};

// The picture shows the model on transparency, framed, and is drawn once: a second request is
// served from the cache. A named child is drawn alone, even when hidden in the template. The
// stage it was drawn on is gone afterwards, and the scene's own cameras do not draw the model.
TEST_F(ModelPictureTest, DrawsTheModelOnceOnTransparency) {
  if (!OpenWindow()) GTEST_SKIP() << "no GL context: " << error;
  const int before = Objects();
  EXPECT_EQ(ui::ModelPicture::Picture("templates/gun.json", "", 64, 30, 15), nullptr) << "headless";
  ASSERT_TRUE(StartRenderer({32, 32})) << error;
  Camera* cam = MakeCamera({0, 0, -3});
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.f, 0.f, 0.f, 1.f);

  const int drawn = ui::ModelPicture::PicturesDrawn();
  std::shared_ptr<Sprite> whole;
  {
    const LeakCheckPause driverStartUp;
    whole = ui::ModelPicture::Picture("templates/gun.json", "", 64, 30, 15);
  }
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(ui::ModelPicture::PicturesDrawn(), drawn + 1);
  const Image& img = whole->texture->image();
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 64);
  if (const char* dump = std::getenv("TENRING_RENDER_TEST_PNG")) Image::SavePng(dump, img, error);
  int covered = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) covered += img.Pixel(x, y).a > 0.5f;
  EXPECT_GT(covered, 64 * 64 / 10) << "the model fills the picture";
  EXPECT_LT(covered, 64 * 64 * 9 / 10);
  for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(63, 63), glm::ivec2(0, 63), glm::ivec2(63, 0)})
    EXPECT_EQ(img.Pixel(corner.x, corner.y).a, 0.f) << "transparent outside the model";
  const Color middle = img.Pixel(32, 32);
  EXPECT_EQ(middle.a, 1.f);
  EXPECT_GT(middle.r, middle.b) << "the body's colour, lit";

  EXPECT_EQ(ui::ModelPicture::Picture("templates/gun.json", "", 64, 30, 15), whole) << "from the cache";
  EXPECT_EQ(ui::ModelPicture::PicturesDrawn(), drawn + 1);

  const auto sight = ui::ModelPicture::Picture("templates/gun.json", "sight", 64, 30, 15);
  ASSERT_NE(sight, nullptr);
  EXPECT_NE(sight, whole);
  const Color sightMiddle = sight->texture->image().Pixel(32, 32);
  EXPECT_GT(sightMiddle.b, sightMiddle.r) << "the sight alone, framed";

  const int drawnBefore = ui::ModelPicture::PicturesDrawn();
  for (int again = 0; again < 2; ++again)
    EXPECT_EQ(ui::ModelPicture::Picture("templates/gun.json", "no such part", 64, 30, 15), nullptr);
  EXPECT_EQ(ui::ModelPicture::PicturesDrawn(), drawnBefore);
  EXPECT_EQ(ui::ModelPicture::Picture("templates/none.json", "", 64, 30, 15), nullptr);
  EXPECT_EQ(Objects(), before + 1) << "only the scene's camera is left";
  engine->Step();
  EXPECT_EQ(gl->stats().meshesDrawn, 0) << "the scene's camera sees no model";

  // The component puts the picture on its Image when it is enabled.
  Object* entry = CreateObject("pad entry");
  entry->SetActive(false);
  auto* image = entry->AddComponent<ui::Image>();
  auto* picture = entry->AddComponent<ui::ModelPicture>();
  picture->templatePath = "templates/gun.json";
  picture->size = 64;
  EXPECT_EQ(picture->AuthoringError(), "");
  entry->SetActive(true);
  EXPECT_EQ(image->sprite.get(), whole.get());
  picture->size = 0;
  EXPECT_NE(picture->AuthoringError(), "") << "a size of 0 is rejected";
}
}  // namespace
}  // namespace tr::test
