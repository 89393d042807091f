/*
 * Loads a small scene from JSON text and checks that the authored values arrive in the live render
 * components. The component types are registered and the camouflage texture is cached first,
 * because the scene refers to both by name. The engine then builds the scene through a callback
 * into Templates, and the test finds the objects and reads their fields. Last, it activates the
 * particle object and lets time run until it switches itself off.
 */
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/Templates.h"
#include "tests/platform/render/RenderFixture.h"

namespace tr::test {
namespace {

using AuthoringTest = RenderFixture;

// The render components load from scene files by their class names, with every authored kind
// of field: enums by name, colours, nested material records, lists of bursts and asset references.
TEST_F(AuthoringTest, RenderComponentsLoadFromAScene) {
  RegisterRenderComponents();
  auto camo = std::make_shared<GeneratedTexture>();
  camo->kind = GeneratedTexture::Kind::Camo;
  camo->colors = {Color(0.3f, 0.3f, 0.1f, 1), Color(0.4f, 0.5f, 0.1f, 1)};
  // Cached under the very path that the material names, so the reference resolves to this texture
  // and can be compared by pointer below.
  AssetCache::Put("textures/test-camo.json", camo);
  const auto scene = nlohmann::json::parse(R"({"name": "t", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 35, "depth": 1, "clearFlags": "Depth", "cullingMask": 256, "backgroundColor": "#102030"}}]},
    {"name": "Stock", "layer": 8, "components": [{"type": "MeshRenderer", "fields": {
      "primitive": "Capsule", "size": [0.1, 0.3, 0.1],
      "material": {"color": "#FF000080", "renderMode": "Transparent", "texture": "textures/test-camo.json",
                   "emission": [0, 0.5, 0, 1]}}}]},
    {"name": "Lamp", "components": [{"type": "Light", "fields": {
      "type": "Spot", "color": "#FFE0C0", "intensity": 2, "range": 12, "spotAngle": 40}}]},
    {"name": "Flash", "active": false, "components": [{"type": "ParticleSystem", "fields": {
      "bursts": [{"time": 0, "count": 8}], "blend": "Additive", "looping": false, "stopAction": "Disable",
      "startColor": "#FFCC66"}}]}]})");
  std::string error;
  ASSERT_NE(engine->LoadSceneNow(
                "t", [&](Scene&) { return Templates::BuildSceneFromJson(scene, "t.json"); },
                LoadSceneMode::Single, &error),
            nullptr)
      << error;

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 35.f);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
  // The mask 256 is 1 << 8, so layer 8 is seen and layer 0 is not.
  EXPECT_TRUE(cam->SeesLayer(8));
  EXPECT_FALSE(cam->SeesLayer(0));
  EXPECT_NEAR(cam->backgroundColor.b, 0x30 / 255.f, 1e-3f);

  auto* stock = FindObject("Stock")->GetComponent<MeshRenderer>();
  EXPECT_EQ(stock->primitive, PrimitiveType::Capsule);
  // A capsule of size 1 is two units tall, so a y size of 0.3 gives a half height of 0.3.
  EXPECT_NEAR(stock->mesh()->boundsExtents().y, 0.3f, 1e-4f);
  EXPECT_TRUE(stock->material.IsTransparent());
  // The last two hex digits of the colour are its alpha: 0x80 is 128 of 255, about 0.5.
  EXPECT_NEAR(stock->material.color.a, 128 / 255.f, 1e-3f);
  EXPECT_EQ(stock->material.ResolvedTexture(), camo->texture().get());

  auto* lamp = FindObject("Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Spot);
  EXPECT_EQ(lamp->spotAngle, 40.f);

  // Activated like a muzzle flash: the burst is there at once, and it switches itself off after.
  Object* flashObject = nullptr;
  // Passing true visits inactive objects as well, which Flash still is. Returning true keeps the
  // visit going.
  engine->VisitObjects(true, [&](const Object& o) {
    if (o.name() == "Flash") flashObject = const_cast<Object*>(&o);
    return true;
  });
  ASSERT_NE(flashObject, nullptr);
  auto* flash = flashObject->GetComponent<ParticleSystem>();
  EXPECT_EQ(flash->blend, ParticleBlend::Additive);
  flashObject->SetActive(true);
  EXPECT_EQ(flash->particleCount(), 8);
  StepSeconds(3.0);  // a cycle of 1 s emitting, particles living 1 s
  EXPECT_FALSE(flashObject->activeSelf());
  // The cache is shared by the whole process, so the test texture is taken out before other tests
  // run.
  AssetCache::Clear();
}

}  // namespace
}  // namespace tr::test
