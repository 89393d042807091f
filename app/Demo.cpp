#include "app/Demo.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "controls/TargetModes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "quests/QuestView.h"
#include "shell/MainLoadingUnit.h"
#include "shell/MenuNames.h"
#include "weapon/WeaponNames.h"

namespace tenring {

bool Demo::Prepare(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto probe = dir / ".tenring-demo-probe";
  {
    std::ofstream out(probe);
    if (!ec && out << "x") {
      out.close();
      std::filesystem::remove(probe, ec);
      return true;
    }
  }
  error = "--demo: cannot write screenshots into '" + dir.string() + "'" + (ec ? ": " + ec.message() : "");
  return false;
}

void Demo::Wait(double seconds) {
  // By frames at the tour's fixed frame time: an open popup stops the game's clock.
  const int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 0; i < (frames > 1 ? frames : 1); ++i) stepFrame();
}

void Demo::Settle() {
  stepFrame();
  for (int i = 0; i < 600; ++i) {
    MainLoadingUnit* unit = MainLoadingUnit::Instance();
    if (!unit || !unit->switching()) break;
    stepFrame();
  }
  Wait(0.5);  // the new scene's panels settle
}

bool Demo::Click(const char* step, const char* name, int id) {
  // A tour that quit on the way would go on drawing a game that is closing.
  if (tr::Engine::Get().QuitRequested()) {
    failure = std::string("step '") + step + "': the game quit before it";
    return false;
  }
  VButton* b = VButton::GetButton(name, id);
  auto* rt = b && b->object().activeInHierarchy() ? b->GetComponent<tr::ui::RectTransform>() : nullptr;
  if (!rt) {
    failure =
        std::string("step '") + step + "': no button '" + name + "' (id " + std::to_string(id) + ") to click";
    return false;
  }
  const glm::vec2 at = rt->LocalPointToScreenPoint(rt->rect().center());
  in.QueuePointer({tr::PointerEvent::Type::Down, 0, at});
  in.QueuePointer({tr::PointerEvent::Type::Up, 0, at});
  stepFrame();
  return true;
}

void Demo::Back() {
  in.QueueKey(tr::Key::Escape, true);
  in.QueueKey(tr::Key::Escape, false);
  stepFrame();
}

bool Demo::Shot(const char* name) {
  char file[128];
  std::snprintf(file, sizeof file, "%02d_%s.png", ++shots, name);
  std::string error;
  if (!shoot(folder / file, error)) {
    failure = std::string("step '") + name + "': " + error;
    return false;
  }
  return true;
}

int Demo::Run() {
  using W = WeaponNames;
  using M = MenuNames;
  auto fail = [this] {
    std::fprintf(stderr, "tenring: demo: %s\n", failure.c_str());
    return 1;
  };
  auto click = [&](const char* step, const char* name, int id, double wait) {
    if (!Click(step, name, id)) return false;
    Wait(wait);
    return true;
  };
  auto shotAfter = [&](const char* step, const char* name, int id, double wait) {
    return click(step, name, id, wait) && Shot(step);
  };
#define DEMO(x) \
  if (!(x)) return fail()

  Wait(0.1);
  DEMO(Shot("loading"));
  Settle();
  DEMO(Shot("menu_start"));
  DEMO(shotAfter("menu_coins_for_video", M::BUTTON_ADS, 0, 0.5));
  Back();
  Wait(0.5);
  DEMO(shotAfter("menu_settings", M::BUTTON_SETTINGS, 0, 0.5));
  DEMO(shotAfter("menu_delete_question", M::BUTTON_DELETE, 0, 0.3));
  DEMO(click("menu_delete_question", M::BUTTON_DELETE_NO, 0, 0.2));
  DEMO(click("menu_settings", M::BUTTON_BACK_PLAY, 0, 0.5));
  DEMO(shotAfter("menu_weapon_choice", M::BUTTON_PLAY, 0, 0.5));
  // Everything open from here on, so that every range and panel can be shown.
  if (Setting* s = Setting::Instance()) s->OnLockAllItem();
  DEMO(click("game_edit", M::LOCK_CHOOSE, 0, 0.2));
  Settle();
  DEMO(Shot("game_edit"));
  DEMO(shotAfter("game_weapons", W::BUTTON_SHOW_WEAPONS, 0, 0.6));
  DEMO(shotAfter("game_weapon_chosen", W::LOCK_CHOOSE, 3, 0.8));
  DEMO(click("game_weapons", W::BUTTON_HIDE_WEAPONS, 0, 0.6));
  DEMO(shotAfter("game_parts", W::BUTTON_SHOW_EDIT, 0, 0.6));
  DEMO(click("game_parts", W::BUTTON_HIDE_EDIT, 0, 0.6));
  DEMO(shotAfter("game_camouflage", W::BUTTON_SHOW_CAMO, 0, 0.6));
  DEMO(click("game_camouflage", W::BUTTON_HIDE_CAMO, 0, 0.6));
  DEMO(shotAfter("game_controls", W::BUTTON_HIDE_MAIN, 0,
                 0.6));  // the shop panel closed: the bench's controls
  for (int range = 0; range < 3; ++range) {
    const std::string r = "range_" + std::to_string(range);
    if (range > 0) DEMO(click((r + "_select").c_str(), W::BUTTON_HIDE_MAIN, 0, 0.6));  // back on the bench
    DEMO(shotAfter((r + "_select").c_str(), W::BUTTON_MODE_FIRE, 0, 0.6));
    DEMO(click(r.c_str(), W::LOCK_RANGE, range, 2.0));
    DEMO(Shot(r.c_str()));
    // Entering a range opens the quest panel (shown above); the player closes it to play on.
    if (QuestView* quests = QuestView::Instance()) quests->ShowQuestPanel(false);
    DEMO(shotAfter((r + "_shot").c_str(), W::BUTTON_SHOT, 0, 0.4));
    // The target modes come with the fire-mode panel; a game scene without it has none to show.
    if (range == 0 && VButton::GetButton(TargetModes::PANEL, 0)) {
      DEMO(shotAfter("range_0_target_setting", TargetModes::PANEL, 0, 0.6));
      static const char* const modes[] = {"range_0_targets_static", "range_0_targets_moving",
                                          "range_0_targets_random"};
      // Choosing a mode closes the panel: it is opened again for the next one, and once more for BACK.
      for (int mode = 0; mode < 3; ++mode) {
        if (mode > 0) DEMO(click(modes[mode], TargetModes::PANEL, 0, 0.6));
        DEMO(shotAfter(modes[mode], TargetModes::BUTTON_MODE, mode, 1.0));
      }
      DEMO(click("range_0_target_setting", TargetModes::PANEL, 0, 0.6));
      DEMO(click("range_0_target_setting", TargetModes::BUTTON_BACK, 0, 0.6));
    }
    DEMO(click((r + "_leave").c_str(), W::BUTTON_MODE_EDIT, 0, 2.0));
  }
  DEMO(Shot("game_back_in_the_shop"));
  Back();
  Settle();
  DEMO(Shot("menu_again"));
  Back();
  stepFrame();
  if (!tr::Engine::Get().QuitRequested()) {
    failure = "step 'quit': the back key on the start screen did not end the game";
    return fail();
  }
#undef DEMO
  std::printf("tenring: demo: %d screenshots in %s\n", shots, folder.string().c_str());
  return 0;
}

}  // namespace tenring
