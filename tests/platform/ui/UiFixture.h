/*
 * Sets up a small UI scene for pointer and drawing tests. The fixture resets the screen, builds a
 * root canvas, and hangs boxes, images and recorders under it. Recorders share the fixture's one
 * log, so a test reads the order of events across several objects from a single list.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/support/EngineHarness.h"

namespace tr::ui::test {

// Records every pointer event its object receives, as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // Needs log to be set first, because it is dereferenced without a check; Record does that. A
  // down on an object named Fire is stored as "Fire:down".
  void Add(const char* what) { log->push_back(object().name() + ":" + what); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("begin"); }
  void OnDrag(const PointerEventData&) override { Add("drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("end"); }
  void OnScroll(const PointerEventData&) override { Add("scroll"); }
};

// A headless engine with an event system and one 1920×1080-reference canvas.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // Screen state is static and outlives a test, so it is reset here before the canvas exists and
    // again in the destructor.
    Screen::Reset();
    root = &CreateUiObject("Canvas");
    canvas = root->object().AddComponent<Canvas>();
  }
  ~UiTest() override { Screen::Reset(); }

  // A centre-anchored box at an anchored position (reference units from the parent's centre).
  RectTransform& Box(const std::string& name, glm::vec2 position, glm::vec2 size,
                     RectTransform* parent = nullptr) {
    // A null parent means the canvas root, so nesting a box takes an explicit parent.
    RectTransform& rt = CreateUiObject(name, &(parent ? parent : root)->transform());
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
  }
  Image& ImageBox(const std::string& name, glm::vec2 position, glm::vec2 size,
                  RectTransform* parent = nullptr) {
    return *Box(name, position, size, parent).object().AddComponent<Image>();
  }
  Recorder& Record(Object& o) {
    auto* r = o.AddComponent<Recorder>();
    r->log = &log;
    return *r;
  }
  UIDrawList Draw() {
    UIDrawList list;
    // Reads the screen size at each call, so a size changed during a test affects the next list.
    canvas->BuildDrawList(list, Screen::size());
    return list;
  }
  // The centre of the canvas in window pixels at 1920×1080.
  static constexpr glm::vec2 CENTER{960.f, 540.f};

  // Declared first, so it is built before the event system and destroyed after it.
  tr::test::EngineHarness h;
  EventSystem events;
  RectTransform* root = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace tr::ui::test
