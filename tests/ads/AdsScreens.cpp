// Renders the adverts' popup, dialogs, info panels and cards over the settings scene into PNGs,
// to look at: ads_screens OUTDIR [WxH] [POLICY]. Run under Xvfb (it needs a GL context, not a
// display). POLICY is the stored policy page the privacy card shows.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdEmpty.h"
#include "ads/AdsComponents.h"
#include "ads/ExtraInfoModule.h"
#include "ads/VAdsPopup.h"
#include "platform/bridge/DesktopPublisher.h"
#include "platform/bridge/Messages.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/GameHarness.h"

namespace {

using Card = tr::bridge::DesktopPublisher::Card;

// One picture: its file name, how to bring the subject up and how to take it away again.
struct Shot {
  const char* name;
  std::function<void(tr::bridge::DesktopPublisher&)> show;
  std::function<void(tr::bridge::DesktopPublisher&)> hide;
};

// The popup's language follows the process locale, so it is set before Init. LC_ALL and
// LC_MESSAGES take precedence over LANG and would hide the choice if they were left set.
void Popup(const char* lang, int num) {
  setenv("LANG", lang, 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  tenring::VAdsPopup::Init(num, 100, 150, 30);
}

void HidePopup(tr::bridge::DesktopPublisher&) {
  // Both steps are needed between shots: the shared popup state is cleared, then every loaded
  // popup is hidden.
  tenring::VAdsPopup::disPopup.Clear();
  for (auto* p : tenring::VAdsPopup::Loaded()) p->Hide();
}

}  // namespace

// Sets up the harness, window and renderer, then shows, captures and hides each shot in turn.
// Returns 2 for bad arguments and 1 when the window, the renderer or a picture fails.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ads_screens OUTDIR [WxH] [POLICY]\n");
    return 2;
  }
  const std::string out = argv[1];
  glm::ivec2 size(1280, 720);
  // Both numbers must be read: 1920x1080 gives 2 and goes on, while 1920 alone gives 1 and ends
  // the run.
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &size.x, &size.y) != 2) return 2;

  tenring::test::GameHarness h;
  tr::ui::EventSystem events;
  tr::bridge::Messages messages;
  tr::bridge::PublisherConfig cfg;
  if (argc > 3) cfg.policyTextPath = argv[3];
  tr::bridge::DesktopPublisher publisher(cfg);
  tr::WindowConfig wc;
  wc.size = size;
  wc.hidden = true;
  wc.vsync = false;
  std::string error;
  auto window = tr::Window::Open(wc, error);
  // The comma operator discards what fprintf returns, so the exit code is 1.
  if (!window) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  tr::GLRenderer gl(*window, size);
  if (!gl.Init(error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  h.LoadScene("settings");
  tenring::CreateAdServices();
  h.Step(3);
  // Taken only after the services have been created and stepped. The shots below capture these
  // pointers by reference and use them for the rest of the run.
  auto* facade = tenring::AdEmpty::Instance();
  auto* info = tenring::ExtraInfoModule::Instance();

  const auto none = [](tr::bridge::DesktopPublisher&) {};
  // The card is captured by value, because the parameter is gone by the time the returned function
  // runs.
  const auto close = [](Card c) { return [c](tr::bridge::DesktopPublisher& p) { p.CloseCard(c); }; };
  // All shots share one scene and run in this order, so each hide has to undo its show or the
  // leftovers would appear in the pictures that follow.
  const Shot shots[] = {
      {"settings", none, none},
      {"popup_en", [](auto&) { Popup("en_US.UTF-8", 1); }, HidePopup},
      {"popup_ru", [](auto&) { Popup("ru_RU.UTF-8", 1); }, HidePopup},
      {"popup_zh", [](auto&) { Popup("zh_CN.UTF-8", 1); }, HidePopup},
      {"popup_buy_ru", [](auto&) { Popup("ru_RU.UTF-8", 2); }, HidePopup},
      {"reward_dialog", [&](auto&) { facade->ShowRewardPanel("Watch a video for 100 coins?", [] {}); },
       [&](auto&) { facade->RewardDialog()->SetActive(false); }},
      {"loop_dialog", [&](auto&) { facade->LoopDialog()->SetActive(true); },
       [&](auto&) { facade->LoopDialog()->SetActive(false); }},
      {"info_panel", [&](auto&) { info->ShowExtraInfoPanel(); }, [&](auto&) { info->CloseExtraInfoPanel(); }},
      {"info_text", [&](auto&) { info->OpenShowInfoPanel("btnPersonalInfo"); },
       [&](auto&) {
         // Closes the text panel and the panel behind it, so neither stays up for the card shots.
         info->CloseShowInfoPanel();
         info->CloseExtraInfoPanel();
       }},
      {"card_reward", [&](auto&) { facade->ADShowReward("Reward"); }, close(Card::Reward)},
      {"card_interstitial", [&](auto&) { tenring::AdEmpty::ADShowChaPing_Static(); },
       close(Card::Interstitial)},
      {"card_native", [&](auto&) { facade->ADShowNative(true); }, close(Card::Native)},
      {"card_splash", [&](auto&) { facade->ADShowKaiPing(); }, close(Card::Splash)},
      {"card_banner", [&](auto&) { facade->ADShowBanner(); }, close(Card::Banner)},
      {"card_privacy", [&](auto&) { facade->YinSiZhengCe(); }, close(Card::Privacy)},
  };
  for (const Shot& s : shots) {
    s.show(publisher);
    // The subject needs frames to be drawn before the pixels are read. The steps after hiding
    // likewise let it go before the next shot.
    h.Step(40);
    const std::string path = out + "/" + s.name + ".png";
    if (!tr::Image::SavePng(path, gl.ReadPixels(), error))
      return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    std::printf("%s\n", path.c_str());
    s.hide(publisher);
    h.Step(2);
  }
  return 0;
}
