#pragma once
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "progress/VButton.h"
#include "tests/support/GameHarness.h"

namespace tenring::test {

// A headless engine with an event system; scenes come from JSON, pointers from real events.
// Screen 1920×1080 and a 1920×1080 reference canvas: reference point (x, y) from the canvas
// centre is window pixel (960 + x, 540 + y).
class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() { tr::ui::Screen::Reset(); }
  ~WidgetTest() override {
    clicks.Dispose();
    tr::ui::Screen::Reset();
  }

  void Load(const std::string& json) {
    std::string error;
    ASSERT_NE(h.LoadSceneJson(json, &error), nullptr) << error;
    h.Step();
  }
  // Clicks with the mouse at a reference point from the centre.
  void ClickAt(glm::vec2 reference) { h.Click(tr::Input::MOUSE_LEFT, glm::vec2(960.f, 540.f) + reference); }
  // Records every published click as (name, id).
  void RecordClicks() {
    clicks =
        VButton::onClick().Subscribe([this](VButton* b) { published.emplace_back(b->nameObject, b->id); });
  }
  template <class T>
  T* On(const std::string& objectName) {
    for (auto* c : tr::FindAll<T>(true))
      if (c->object().name() == objectName) return c;
    return nullptr;
  }

  tenring::test::GameHarness h;
  tr::ui::EventSystem events;
  tr::rx::Subscription clicks;
  std::vector<std::pair<std::string, int>> published;
};

// A canvas holding the given objects (JSON array items).
inline std::string CanvasScene(const std::string& children) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}},
             {"type": "Canvas"}], "children": [)" +
         children + "]}]}";
}

}  // namespace tenring::test
