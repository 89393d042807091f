// Frames of a range-like scene at 1280x720: 200 meshes, 8 lights (the directional one casts the
// shadows), 50 UI quads, 500 characters of text, a weapon camera.
// TENRING_BENCH_PNG=path saves the last frame. Needs a GL context (a display, Xvfb, or Mesa's surfaceless
// EGL); skipped without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/TimeFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/text/TextLayout.h"

namespace {

// A HUD of 50 quads: half plain, half textured, a few clipped.
class BenchHud : public tr::UIDrawSource {
 public:
  std::shared_ptr<tr::Texture> icon =
      std::make_shared<tr::Texture>(tr::ImageGen::Disc(64, tr::Color(1.f), 0.3f), "icon");
  void BuildDrawList(tr::UIDrawList& list, glm::vec2 screen) override {
    for (int i = 0; i < 50; ++i) {
      // Ten columns by five rows. At a width of 1280 the column step is (1280 - 80) / 10 = 120, so
      // quads 96 wide leave gaps of 24 and the last one ends at 1196.
      const float x = 20.f + static_cast<float>(i % 10) * (screen.x - 80.f) / 10.f;
      const float y = 20.f + static_cast<float>(i / 10) * 70.f;
      const tr::Color c(0.2f + 0.01f * static_cast<float>(i), 0.6f, 0.9f, 0.7f);
      const tr::UIVertex q[4] = {{{x, y}, {0, 0}, c},
                                 {{x + 96, y}, {1, 0}, c},
                                 {{x + 96, y + 48}, {1, 1}, c},
                                 {{x, y + 48}, {0, 1}, c}};
      // Every seventh quad, eight in all, is cut to the first 64 of its 96 units of width; the
      // size of -1 leaves the others unclipped.
      const glm::vec4 clip = i % 7 == 0 ? glm::vec4(x, y, 64, 48) : glm::vec4(0, 0, -1, -1);
      // Textured and plain quads alternate, so no two neighbours in the list share a texture.
      list.AddQuad(q, i % 2 ? icon.get() : nullptr, clip);
    }
  }
};

// Ten lines of fifty characters, laid out once as a canvas text would be, drawn every frame.
class BenchText : public tr::UIDrawSource {
 public:
  void BuildDrawList(tr::UIDrawList& list, glm::vec2 screen) override {
    // The laid-out vertices hold positions in the glyph atlas, so they are good only for the
    // generation they were made with. Layout fills all ten lines together, which lets the first
    // stand for the rest; the empty test must come first because lines[0] does not exist before
    // the first draw.
    if (lines.empty() || lines[0].atlasGeneration != tr::TextLayout::AtlasGeneration()) Layout();
    for (size_t k = 0; k < lines.size(); ++k) {
      const glm::vec2 origin(40.f, screen.y - 420.f - 26.f * static_cast<float>(k));
      const tr::TextMeshData& t = lines[k];
      // Vertices come four to a quad; the i + 3 bound keeps an incomplete last group from being
      // read past the end.
      for (size_t i = 0; i + 3 < t.vertices.size(); i += 4) {
        tr::UIVertex q[4];
        for (size_t c = 0; c < 4; ++c)
          q[c] = {origin + t.vertices[i + c].position, t.vertices[i + c].uv, t.vertices[i + c].color};
        list.AddQuad(q, t.atlas.get(), glm::vec4(0, 0, -1, -1), true);
      }
    }
  }

 private:
  void Layout() {
    tr::TextSettings settings;
    settings.fontSize = 20;
    settings.wrap = false;
    settings.rectSize = {1200, 26};
    lines.resize(10);
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string line =
          "Lane " + std::to_string(k + 1) + ": 10 hits, best 9.8 at 25 m, time 00:42.17 -----";
      // The full text is 54 characters, or 55 for lane 10. Cutting it to 50 makes the lines
      // equally long, and ten of them give the 500 characters.
      tr::TextLayout::Layout(line.substr(0, 50), settings, lines[k]);
    }
  }
  std::vector<tr::TextMeshData> lines;
};

void BM_RangeFrame(benchmark::State& state) {
  tr::Log::SetStderr(false);
  tr::Engine engine;
  std::string error;
  auto window = tr::bench::OpenWindow(state);
  if (!window) return;
  {
    // The inner block ends the renderer's life before that of the window it draws to, and the
    // window goes before the engine.
    tr::GLRenderer renderer(*window, glm::ivec2(1280, 720));
    if (!renderer.Init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto* cam = tr::CreateObject("Main Camera")->AddComponent<tr::Camera>();
    cam->transform().SetPosition({0, 2, -6});
    cam->transform().SetEulerAngles({10, 0, 0});
    // Layer 8 is masked out here and is the only one the weapon camera sees, so each mesh belongs
    // to just one of the two cameras' pictures.
    cam->cullingMask = ~(1 << 8);
    auto* weaponCam = tr::CreateObject("Weapon Camera")->AddComponent<tr::Camera>();
    weaponCam->depth = 1;
    // Clearing depth alone keeps the colours already drawn, while props near the eye can no longer
    // hide the weapon.
    weaponCam->clearFlags = tr::CameraClearFlags::Depth;
    weaponCam->cullingMask = 1 << 8;
    weaponCam->fieldOfView = 35;

    auto camo = std::make_shared<tr::Texture>(
        tr::ImageGen::Camo(256, 256, 7,
                           {{0.3f, 0.33f, 0.12f, 1}, {0.42f, 0.55f, 0.14f, 1}, {0.18f, 0.2f, 0.1f, 1}}, 24),
        "camo");
    const tr::PrimitiveType kinds[] = {tr::PrimitiveType::Box, tr::PrimitiveType::Sphere,
                                       tr::PrimitiveType::Cylinder, tr::PrimitiveType::Capsule};
    // The ground, 190 props and nine weapon parts make up the 200 meshes.
    auto* ground = tr::CreateObject("Ground")->AddComponent<tr::MeshRenderer>();
    ground->primitive = tr::PrimitiveType::Plane;
    ground->size = {40, 1, 60};
    ground->material.color = {0.35f, 0.3f, 0.25f, 1};
    for (int i = 0; i < 190; ++i) {
      tr::Object* o = tr::CreateObject("Prop");
      // Nineteen columns by ten rows: prop 0 stands at x = -14.4, z = 2 and prop 189 at x = 14.4,
      // z = 24.5.
      o->transform().SetPosition(
          {static_cast<float>(i % 19 - 9) * 1.6f, 0.5f, 2.f + static_cast<float>(i / 19) * 2.5f});
      o->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
      auto* r = o->AddComponent<tr::MeshRenderer>();
      r->primitive = kinds[i % 4];
      r->size = glm::vec3(0.8f);
      r->material.color = {0.5f + 0.5f * static_cast<float>(i % 3) / 2.f, 0.6f, 0.7f, 1};
      // One prop in three, 64 in all, shares the one camo texture. Shapes repeat every four props,
      // so over twelve each shape appears both with and without it.
      if (i % 3 == 0) r->material.SetTexture(camo);
    }
    // The weapon: nine parts on the weapon layer.
    for (int i = 0; i < 9; ++i) {
      tr::Object* part = tr::CreateObject("Weapon part");
      part->SetLayer(8);
      // The step of 0.15 equals a part's length, so the nine parts touch end to end.
      part->transform().SetPosition({0.3f, -0.3f, 1.f + 0.15f * static_cast<float>(i)});
      auto* r = part->AddComponent<tr::MeshRenderer>();
      r->primitive = i % 2 ? tr::PrimitiveType::Cylinder : tr::PrimitiveType::Box;
      r->size = {0.08f, 0.1f, 0.15f};
      r->material.SetTexture(camo);
    }
    for (int i = 0; i < 8; ++i) {
      tr::Object* o = tr::CreateObject("Lamp");
      auto* l = o->AddComponent<tr::Light>();
      // Light 0 is directional, the four odd ones are point lights and 2, 4 and 6 are spots.
      l->type = i == 0 ? tr::LightType::Directional : i % 2 ? tr::LightType::Point : tr::LightType::Spot;
      l->range = 12;
      l->spotAngle = 50;
      l->color = {1.f, 0.9f - 0.05f * static_cast<float>(i), 0.8f, 1};
      o->transform().SetPosition(
          {static_cast<float>(i % 4 - 2) * 5.f, 3.f, 4.f + static_cast<float>(i / 4) * 12.f});
      o->transform().SetEulerAngles({50, 0, 0});
    }
    auto* smoke = tr::CreateObject("Smoke")->AddComponent<tr::ParticleSystem>();
    smoke->transform().SetPosition({0, 0.5f, 4});
    smoke->startSpeed = 1;
    smoke->emissionRate = 60;
    BenchHud hud;
    // Registration takes the address of a local, so both sources have to be unregistered before
    // this block ends, or the registry would keep dangling pointers.
    tr::UIDrawSource::Register(&hud);
    BenchText text;
    tr::UIDrawSource::Register(&text);

    // Three untimed frames take the start-up work out of the figure.
    engine.StepFrames(3);
    tr::bench::TimeFrames(state, engine, renderer);
    tr::UIDrawSource::Unregister(&text);
    tr::UIDrawSource::Unregister(&hud);
  }
}
// Wall time is what counts: drawing can run on the GPU or on driver threads, which this thread's
// CPU time would miss.
BENCHMARK(BM_RangeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
