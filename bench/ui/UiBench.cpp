/*
 * Times two parts of the UI on a scene built in code: turning a canvas into a draw list, and
 * carrying a click through a whole engine frame. Both benchmarks start from the same small fixture
 * and hang their elements under its canvas before the timed loop. The first calls the canvas
 * directly, while the second queues pointer events and lets the engine's step deliver them, then
 * checks the count of clicks heard.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

using namespace tr;
using namespace tr::ui;

// Member order matters: the engine is constructed before the input and the event system, and
// destroyed after them.
struct Scene {
  Engine engine;
  Input input;
  EventSystem events;
  Canvas* canvas = nullptr;

  Scene() {
    Screen::Reset();
    RectTransform& root = CreateUiObject("Canvas");
    canvas = root.object().AddComponent<Canvas>();
  }
};

// 50 elements (images in panels, sliced and filled among them) and a 500-character text.
void BM_BuildDrawList(benchmark::State& state) {
  Scene s;
  RectTransform& root = *s.canvas->GetComponent<RectTransform>();
  for (int i = 0; i < 49; ++i) {
    RectTransform& rt = CreateUiObject("Item" + std::to_string(i), &root.transform());
    rt.sizeDelta = {120, 80};
    rt.SetAnchoredPosition({-900.f + 36.f * static_cast<float>(i), -300.f});
    auto* img = rt.object().AddComponent<ui::Image>();
    if (i % 3 == 1) img->type = ui::Image::Type::Filled;
    img->fillAmount = 0.6f;
  }
  RectTransform& label = CreateUiObject("Label", &root.transform());
  label.sizeDelta = {1600, 400};
  auto* text = label.object().AddComponent<Text>();
  std::string body;
  while (body.size() < 500) body += "Ten rings, <b>eight</b> guns. ";
  // The 500 characters include the markup: 17 copies of 30 make 510, so the cut falls inside the
  // last closing tag.
  body.resize(500);
  text->text = body;
  text->fontSize = 28;
  UIDrawList list;
  for (auto _ : state) {
    list.Clear();
    s.canvas->BuildDrawList(list, Screen::size());
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
}
BENCHMARK(BM_BuildDrawList);

// A click (press and release in one frame) on one of 200 buttons, through a whole frame.
void BM_ClickThrough200Buttons(benchmark::State& state) {
  Scene s;
  RectTransform& root = *s.canvas->GetComponent<RectTransform>();
  int clicks = 0;
  for (int i = 0; i < 200; ++i) {
    RectTransform& rt = CreateUiObject("Button" + std::to_string(i), &root.transform());
    rt.sizeDelta = {80, 40};
    rt.SetAnchoredPosition(
        {-900.f + 90.f * static_cast<float>(i % 20), -450.f + 50.f * static_cast<float>(i / 20)});
    rt.object().AddComponent<ui::Image>();
    rt.object().AddComponent<Button>()->onClick.Connect([&] { ++clicks; });
  }
  // One untimed frame runs first, so the work of the first frame after the set-up stays out of the
  // figures.
  s.engine.Step();
  int i = 0;
  for (auto _ : state) {
    // 37 shares no factor with 200, so all the buttons are visited before one repeats. The point
    // is the button's anchored position plus (960, 540): i = 3 gives k = 111, column 11, row 5,
    // anchored at (90, -200) and clicked at (1050, 340).
    const int k = (i++ * 37) % 200;
    const glm::vec2 at(60.f + 90.f * static_cast<float>(k % 20), 90.f + 50.f * static_cast<float>(k / 20));
    s.input.QueuePointer({PointerEvent::Type::Down, 0, at, {}, true});
    s.input.QueuePointer({PointerEvent::Type::Up, 0, at, {}, true});
    s.engine.Step();
  }
  if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a click was lost");
}
BENCHMARK(BM_ClickThrough200Buttons);

}  // namespace
