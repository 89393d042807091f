/*
 * Feeds hand-built SDL events to the input backend and checks what the game then sees. The helpers
 * fill in one event each and pass it to SdlInput::Handle together with the Input object; most
 * tests then step the engine, which turns the events into that frame's state, and read it through
 * Input's static getters. Window events act on the engine's pause state instead. The last test
 * ends by going through SDL's real event queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/SdlInput.h"
#include "platform/render/LeakCheckPause.h"

namespace tr::test {
namespace {

// SDL's events subsystem needs no display; events are built here as SDL would deliver them, to an
// engine at 60 frames a second.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() {
    Log::SetStderr(false);
    EngineConfig config;
    config.fixedDeltaTime = 1.0 / 60.0;
    engine = std::make_unique<Engine>(config);
    {
      const LeakCheckPause subsystemStartUp;  // SDL's events reach D-Bus where it runs
      // The result is kept rather than asserted, because googletest's fatal assertions cannot be
      // used in a constructor; the test that needs the real queue checks it.
      sdlReady = SDL_Init(SDL_INIT_EVENTS) == 0;
    }
    input = std::make_unique<Input>();
    devices = std::make_unique<SdlInput>();
    // The tests open no window, so pointer positions are worked out against this size.
    devices->fallbackSize = {800, 600};
    devices->onToggleFullscreen = [this] { ++toggles; };
    input->SetBackend(devices.get());
  }
  ~SdlInputTest() override {
    // Input was given a raw pointer to the backend, so it goes first, followed by the backend, SDL
    // and the engine: the reverse of the setup.
    input.reset();
    devices.reset();
    SDL_Quit();
    engine.reset();
    Log::SetStderr(true);
  }
  void Feed(const SDL_Event& e) { devices->Handle(e, *input); }
  // An event of that type with what fill sets in it.
  template <class Fill>
  void Feed(Uint32 type, Fill fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    Feed(e);
  }
  void Key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    Feed(down ? SDL_KEYDOWN : SDL_KEYUP, [&](SDL_Event& e) {
      e.key.keysym.scancode = code;
      e.key.keysym.mod = mod;
      e.key.repeat = repeat;
    });
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    Feed(type, [&](SDL_Event& e) {
      e.tfinger.fingerId = id;
      e.tfinger.x = x;
      e.tfinger.y = y;
    });
  }
  void Mouse(Uint32 type, Uint8 button, int x, int y) {
    Feed(type, [&](SDL_Event& e) {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    });
  }
  void Stick(Uint8 axis, Sint16 value) {
    Feed(SDL_CONTROLLERAXISMOTION, [&](SDL_Event& e) {
      // The same device id as in the removal events, so that unplugging hits this controller.
      e.caxis.which = 3;
      e.caxis.axis = axis;
      e.caxis.value = value;
    });
  }
  void Window(Uint8 event) {
    Feed(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = event; });
  }

  std::unique_ptr<Engine> engine;
  bool sdlReady = false;
  std::unique_ptr<Input> input;
  std::unique_ptr<SdlInput> devices;
  int toggles = 0;
};

TEST_F(SdlInputTest, KeysBackKeysAndTheFullscreenShortcuts) {
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_W, true);
  // Alt+Enter toggles fullscreen and is hidden from the game's keys. F11 below toggles as well but
  // still reaches the game, which makes two toggles.
  Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);  // the window's, not the game's
  Key(SDL_SCANCODE_F11, true);
  engine->Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::GetKeyDown(Key::F11));
  EXPECT_FALSE(Input::GetKey(Key::Enter));
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
  EXPECT_EQ(toggles, 2);

  Key(SDL_SCANCODE_ESCAPE, false);
  Key(SDL_SCANCODE_W, true, KMOD_NONE, 1);  // auto-repeat is not a new press
  // Escape and this key both map to Key::Back, so releasing one and pressing the other in the same
  // frame counts as a new press.
  Key(SDL_SCANCODE_AC_BACK, true);          // the phone's back key
  engine->Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreePointerIdAndBottomLeftPixels) {
  Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 502, 0.5f, 1.f);
  engine->Step();
  EXPECT_EQ(Input::touchCount(), 2);
  // x is 0.25 * 800 = 200. SDL measures y downwards, so y is 600 - 0.25 * 600 = 450.
  EXPECT_EQ(Input::PointerPosition(0), glm::vec2(200, 450));
  EXPECT_EQ(Input::PointerPosition(1), glm::vec2(400, 0));
  ASSERT_EQ(Input::PointerEvents().size(), 2u);
  EXPECT_TRUE(Input::PointerEvents()[0].isTouch);

  // The lift has to come before the new finger lands: it is what frees id 0 for 503.
  Finger(SDL_FINGERUP, 501, 0.25f, 0.25f);
  Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 503, 1.f, 0.f);      // takes id 0 again
  Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // never seen landing: ignored
  engine->Step();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::PointerPosition(0), glm::vec2(800, 600));
  EXPECT_EQ(Input::PointerPosition(1), glm::vec2(400, 300));
  // One lift, one move and one landing; the unknown finger adds no event.
  EXPECT_EQ(Input::PointerEvents().size(), 3u);
}

TEST_F(SdlInputTest, MouseButtonsArePointersOfTheirOwnThatAreNotTouches) {
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  SDL_Event synthetic{};  // a touch that SDL also reports as a mouse click
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_MIDDLE;
  Feed(synthetic);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2.f;
  Feed(wheel);
  engine->Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::IsPointerDown(Input::MOUSE_LEFT));
  EXPECT_TRUE(Input::IsPointerDown(Input::MOUSE_RIGHT));
  EXPECT_FALSE(Input::IsPointerDown(Input::MOUSE_MIDDLE));
  EXPECT_EQ(Input::PointerPosition(Input::MOUSE_LEFT), glm::vec2(100, 550));
  // Two presses and the wheel; the synthetic click adds none.
  ASSERT_EQ(Input::PointerEvents().size(), 3u);
  EXPECT_EQ(Input::PointerEvents()[2].type, PointerEvent::Type::Scroll);
  EXPECT_EQ(Input::PointerEvents()[2].scroll, glm::vec2(0, -2));
}

TEST_F(SdlInputTest, TheLeftStickDrivesTheAxesPastItsDeadZone) {
  struct Case {
    Sint16 x, y;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {6000, 0, 0.f, 0.f},  // inside the dead zone (0.2)
      {32767, 0, 1.f, 0.f},
      {0, -32768, 0.f, 1.f},      // stick up is Vertical +1
      {-16384, 0, -0.375f, 0.f},  // half way: (0.5 - 0.2) / 0.8
  };
  for (const Case& c : cases) {
    // Both axes are sent for each row, because a stick keeps its last value and the row before
    // would leak into this one.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    engine->Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-3f) << c.x << "," << c.y;
  }
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  Feed(removed);
  // The last row left the stick at -0.375, so there is a push to release. The removal event
  // releases it by itself, without another frame.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);  // unplugged mid-push: the axis lets go
}

TEST_F(SdlInputTest, TheRightStickLooksTooAndTheTriggersAreKeysPastHalfWay) {
  Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  engine->Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f, 1e-3f);
  Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  // 12000 / 32767 is about 0.37, while the 30000 sent below is about 0.92.
  Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // not half way
  engine->Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_FALSE(Input::GetKey(Key::TriggerRight));
  Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  engine->Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::TriggerRight));
  EXPECT_TRUE(Input::GetKeyDown(Key::TriggerLeft));
  Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 31000);  // still held: no second press
  engine->Step();
  EXPECT_TRUE(Input::GetKey(Key::TriggerRight));
  EXPECT_FALSE(Input::GetKeyDown(Key::TriggerRight));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  Feed(removed);
  engine->Step();
  EXPECT_FALSE(Input::GetKey(Key::TriggerRight)) << "unplugged while held: the trigger lets go";
  EXPECT_FALSE(Input::GetKey(Key::TriggerLeft));
}

TEST_F(SdlInputTest, FocusAndMinimisingPauseClosingQuits) {
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(engine->Paused());
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Lost focus and being minimised are separate reasons to pause; the engine resumes when both
  // have ended.
  EXPECT_TRUE(engine->Paused());  // still minimised
  Window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(engine->Paused());

  // The real queue, as the frame polls it.
  ASSERT_TRUE(sdlReady) << SDL_GetError();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it, so only 1
  // will do.
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  // Nothing is passed to Handle here: the step itself must poll the queue and find the quit event.
  engine->Step();
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace tr::test
