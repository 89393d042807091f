// The three range locations in fire mode.
//   BM_RangeFrame/<id>: one rendered frame at 1280x720 under the location's camera, the target modes
//     running (range 2 with five cans). Budget: 120 fps under llvmpipe. Needs a GL context (a
//     display or Xvfb); skipped without one. TENRING_BENCH_PNG_DIR=dir also saves each range in each
//     target mode, and a can bursting, as range_<id>_<what>.png.
//   BM_CanHitRun: range 2 in the moving mode, headless, a can shot every 0.2 s for 60 s of game
//     time. Budget: every frame's logic at most 1 ms, mean at most 0.25 ms; live objects flat after 10 s.
//   BM_RangeSwitch: the frame in which another location becomes active (its root shown, the last
//     one's hidden, the target mode applied again). Budget: 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/GameBench.h"
#include "bench/support/TimeFrames.h"
#include "controls/TargetModes.h"
#include "controls/TouchPadWeapon.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Image.h"
#include "platform/res/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "range/CansManager.h"
#include "ui/VUIAnimator.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fire-mode controls as they call the target modes, from their own hooks.
class FireControls : public tenring::TouchPadWeapon {
 public:
  tenring::TargetModes targetModes{*this};
  void OnEnable() override { targetModes.OnEnable(); }
  void OnDisable() override { targetModes.OnDisable(); }
  void OnUpdate() override { targetModes.OnUpdate(tr::Time::deltaTime()); }
};

constexpr glm::vec3 EYE{0.f, 16.f, 0.f};

// The game with the range locations loaded, as `tenring` runs it, optionally drawing.
struct Ranges : tenring::bench::GameDevices {
  explicit Ranges(bool draw) : GameDevices(draw) {}
  int BuildIndex(int id) const { return GameDevices::BuildIndex("range_" + std::to_string(id)); }
  // Loads the location (additively after the first) and returns its content's root.
  tr::Object* Load(int id, tr::LoadSceneMode mode = tr::LoadSceneMode::Single) {
    const int index = BuildIndex(id);
    if (index < 0) {
      error = "range_" + std::to_string(id) + " is not in the build list";
      return nullptr;
    }
    auto op = engine->LoadScene(index, mode);
    if (!op->error().empty()) {
      error = op->error();
      return nullptr;
    }
    engine->Step();
    tr::Scene* scene = engine->GetSceneByBuildIndex(index);
    return scene && scene->rootCount() ? scene->GetRootObjects().front() : nullptr;
  }
  // Enters fire mode: the HUD's target-mode panel, and the controls, whose enabling applies the
  // still mode to the location.
  void EnterFireMode() {
    tr::Object* hud = tr::CreateObject("HUD");
    hud->AddComponent<tr::ui::RectTransform>();
    hud->AddComponent<tr::ui::Canvas>();
    tr::Templates::Instantiate("templates/ui/target_setting.json", &hud->transform());
    controls = tr::CreateObject("Fire controls")->AddComponent<FireControls>();
    engine->Step();
  }
  // A shot from the eyes at the middle of the first can still standing; true when it broke one.
  bool ShootACan() {
    auto* m = tenring::CansManager::Instance();
    if (!m) return false;
    for (const auto& ref : m->presentCans) {
      auto* can = ref.Get();
      if (!can || can->wasHit || !can->myCols.front() || !can->myCols.front()->enabled()) continue;
      const glm::vec3 at = can->transform().position() + glm::vec3(0, 0.6f, 0);
      tr::RaycastHit hit;
      if (!tr::Physics::Raycast(EYE, at - EYE, hit) || !hit.object()->CompareTag("target")) continue;
      m->CheckHit(hit);
      return true;
    }
    // No can standing: the shot goes into the pieces of a broken one, which it pushes on.
    for (const auto& ref : m->presentCans)
      if (auto* can = ref.Get(); can && can->wasHit)
        for (const auto& piece : can->myCols)
          if (piece && piece->enabled()) {
            tr::RaycastHit hit;
            hit.collider = piece;
            hit.point = piece->transform().position() - glm::vec3(0, 0, 0.3f);
            m->CheckHit(hit);
            return false;
          }
    return false;
  }
  void SavePng(const std::string& name) {
    if (const char* dir = std::getenv("TENRING_BENCH_PNG_DIR"); dir && renderer) {
      std::string ignored;
      tr::Image::SavePng(std::string(dir) + "/" + name + ".png", renderer->ReadPixels(), ignored);
    }
  }

  FireControls* controls = nullptr;
};

void BM_RangeFrame(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  Ranges r(true);
  if (!r.error.empty()) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  tr::Object* root = r.Load(id);
  if (!root) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  // Seen on its own, a location looks through its preview camera, which starts off.
  if (tr::Transform* preview = root->transform().FindDeep("Preview Camera"))
    preview->object().SetActive(true);
  r.EnterFireMode();
  tenring::VUIAnimator::SetDefault(tenring::TargetModes::PANEL);
  tenring::VUIAnimator::SetState(tenring::TargetModes::PANEL, 1);
  r.engine->StepFrames(40);
  r.SavePng("range_" + std::to_string(id) + "_panel");
  tenring::VUIAnimator::SetState(tenring::TargetModes::PANEL, 0);
  const char* modes[] = {"static", "moving", "random"};
  for (int mode : {1, 2, 0}) {
    r.controls->targetMode = mode;
    r.engine->StepFrames(mode == 1 ? 150 : 70);  // the sweep half way back up; the random choice made
    r.SavePng("range_" + std::to_string(id) + "_" + modes[mode]);
  }
  if (auto* m = tenring::CansManager::Instance()) {
    r.ShootACan();
    r.engine->StepFrames(18);
    r.SavePng("range_" + std::to_string(id) + "_burst");
    r.engine->StepFrames(240);
    m->SpawnCan();  // a fifth can: the frame the budget names
    r.engine->StepFrames(40);
  }
  tr::bench::TimeFrames(state, *r.engine, *r.renderer);
}
BENCHMARK(BM_RangeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanHitRun(benchmark::State& state) {
  for (auto _ : state) {
    Ranges r(false);
    if (!r.Load(2)) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    r.EnterFireMode();
    r.controls->targetMode = tenring::CansManager::MODE_MOVING;
    r.engine->Step();
    std::vector<double> frameMs;
    int liveAt10 = 0, liveMax = 0, hits = 0;
    const int frames = 60 * 60;
    for (int f = 0; f < frames; ++f) {
      if (f % 12 == 0) hits += r.ShootACan() ? 1 : 0;  // every 0.2 s
      const auto t0 = Clock::now();
      r.engine->Step();
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (f == 600) liveAt10 = r.LiveObjects();
      if (f > 600) liveMax = std::max(liveMax, r.LiveObjects());
    }
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
    state.counters["max_ms"] = frameMs.back();
    state.counters["hits"] = hits;
    state.counters["live_at_10s"] = liveAt10;
    state.counters["live_max_after_10s"] = liveMax;
    state.counters["live_at_60s"] = r.LiveObjects();
  }
}
BENCHMARK(BM_CanHitRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RangeSwitch(benchmark::State& state) {
  Ranges r(false);
  std::vector<tr::Object*> roots;
  for (int id = 0; id < 3; ++id) {
    tr::Object* root = r.Load(id, id ? tr::LoadSceneMode::Additive : tr::LoadSceneMode::Single);
    if (!root) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    roots.push_back(root);
  }
  for (size_t i = 1; i < roots.size(); ++i) roots[i]->SetActive(false);
  r.EnterFireMode();
  r.engine->StepFrames(10);
  size_t active = 0;
  for (auto _ : state) {
    const size_t next = (active + 1) % roots.size();
    const auto t0 = Clock::now();
    roots[active]->SetActive(false);
    roots[next]->SetActive(true);
    r.engine->SetActiveScene(roots[next]->scene());
    r.controls->targetModes.OnActivateLocation(static_cast<int>(next));
    r.engine->Step();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    active = next;
    state.PauseTiming();
    r.engine->StepFrames(30);  // the location settles before the next switch
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RangeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
