#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "progress/VButton.h"
#include "ui/VUIAnimator.h"

namespace {

// prefix + number; spelled out because GCC 12 at -O3 warns falsely on "x" + std::to_string(i).
std::string Named(const char* prefix, int i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}

using Clock = std::chrono::steady_clock;

// Notes the time the frame's input reaches the UI: added after Input and before the event
// system, its input hook runs between the two.
struct InputStamp : tr::EngineSystem {
  Clock::time_point at;
  InputStamp() { tr::Engine::Get().AddSystem(this); }
  ~InputStamp() override { tr::Engine::Get().RemoveSystem(this); }
  void DispatchInput() override { at = Clock::now(); }
};

struct Screen {
  tr::Engine engine;
  tr::Input input;
  InputStamp stamp;
  tr::ui::EventSystem events;
  tr::ui::RectTransform* root = nullptr;

  Screen() {
    tr::Log::SetStderr(false);
    tr::ui::Screen::Reset();
    root = &tr::ui::CreateUiObject("Canvas");
    root->object().AddComponent<tr::ui::Canvas>();
  }
};

// 200 image buttons in a 20 × 10 grid and 20 listeners; one click (press and release) per
// iteration on a different button each time.
struct ButtonGrid : Screen {
  std::vector<glm::vec2> centres;
  std::vector<tr::rx::Subscription> listeners;
  Clock::time_point lastHeard;
  int heard = 0;

  ButtonGrid() {
    for (int i = 0; i < 200; ++i) {
      auto& rt = tr::ui::CreateUiObject(Named("B", i), &root->transform());
      rt.sizeDelta = {80.f, 80.f};
      const glm::vec2 at(-855.f + 90.f * static_cast<float>(i % 20),
                         -450.f + 100.f * static_cast<float>(i / 20));
      rt.SetAnchoredPosition(at);
      rt.object().AddComponent<tr::ui::Image>();
      auto* b = rt.object().AddComponent<tenring::VButton>();
      b->nameObject = "grid";
      b->id = i;
      centres.push_back(glm::vec2(960.f, 540.f) + at);
    }
    for (int i = 0; i < 19; ++i)
      listeners.push_back(
          tenring::VButton::onClick().Subscribe([this](tenring::VButton* b) { heard += b->id >= 0; }));
    listeners.push_back(tenring::VButton::onClick().Subscribe([this](tenring::VButton*) {
      lastHeard = Clock::now();
      ++heard;
    }));
    engine.StepFrames(2);
  }
  ~ButtonGrid() {
    for (auto& l : listeners) l.Dispose();
  }
  void QueueClick(int i) {
    const glm::vec2 p = centres[static_cast<size_t>(i % 200)];
    input.QueuePointer({tr::PointerEvent::Type::Down, tr::Input::MOUSE_LEFT, p, {}, false});
    input.QueuePointer({tr::PointerEvent::Type::Up, tr::Input::MOUSE_LEFT, p, {}, false});
  }
};

// From the frame's pointer events reaching the UI to the last onClick listener.
void BM_ButtonClickPath(benchmark::State& state) {
  ButtonGrid g;
  int i = 0;
  for (auto _ : state) {
    g.QueueClick(i++ * 7);
    g.engine.Step();
    state.SetIterationTime(std::chrono::duration<double>(g.lastHeard - g.stamp.at).count());
  }
  state.counters["heard"] =
      benchmark::Counter(static_cast<double>(g.heard), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ButtonClickPath)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole frame that carries the click.
void BM_ButtonClickFrame(benchmark::State& state) {
  ButtonGrid g;
  int i = 0;
  for (auto _ : state) {
    g.QueueClick(i++ * 7);
    g.engine.Step();
  }
}
BENCHMARK(BM_ButtonClickFrame)->Unit(benchmark::kMicrosecond);

// 500 panel animators, 10 of them sharing the name asked for; each call flips their state.
void BM_SetStateShared(benchmark::State& state) {
  Screen s;
  for (int i = 0; i < 500; ++i) {
    auto& rt = tr::ui::CreateUiObject(Named("P", i), &s.root->transform());
    rt.object().AddComponent<tr::ui::Image>();
    auto* a = rt.object().AddComponent<tenring::VUIAnimator>();
    a->nameAnimator = i % 50 == 0 ? "shared" : Named("panel", i);
    a->stateList = {{.time = 0.3f, .pos = {0.f, 0.f}}, {.time = 0.3f, .pos = {0.f, 500.f}}};
    if (i % 3 == 0) rt.object().SetActive(false);  // inactive ones are searched too
  }
  s.engine.Step();
  int k = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    tenring::VUIAnimator::SetState("shared", ++k % 2);
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    s.engine.Step();  // lets the tweens move and frees the replaced ones
  }
}
BENCHMARK(BM_SetStateShared)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
