// Main-thread cost of showing the offer popup and the publisher's cards on the settings scene: at
// most 1 ms each. Each iteration shows one, lays it out and builds its draw list (text included)
// as the frame that first draws it does, and hides it again untimed. GL submission is not counted.
#include <benchmark/benchmark.h>

#include "ads/AdEmpty.h"
#include "ads/AdsComponents.h"
#include "ads/VAdsPopup.h"
#include "platform/bridge/DesktopPublisher.h"
#include "platform/bridge/Messages.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/GameHarness.h"

namespace {

using Card = tr::bridge::DesktopPublisher::Card;

// What drawing the object's canvas costs the main thread in the frame it first appears.
void Draw(tr::Object* o) {
  auto* canvas = o ? o->GetComponent<tr::ui::Canvas>() : nullptr;
  if (!canvas) return;
  tr::UIDrawList list;
  canvas->BuildDrawList(list, {1280.f, 720.f});
  benchmark::DoNotOptimize(list);
}

struct SettingsWithAds {
  tenring::test::GameHarness h;
  tr::ui::EventSystem events;
  tr::bridge::Messages messages;
  tr::bridge::DesktopPublisher publisher;
  SettingsWithAds() {
    h.LoadScene("settings");
    tenring::CreateAdServices();
    h.Step(3);
  }
};

void BM_ShowOfferPopup(benchmark::State& state) {
  SettingsWithAds s;
  tenring::VAdsPopup* popup = nullptr;
  for (auto* p : tenring::VAdsPopup::Loaded())
    if (p->isScene) popup = p;
  for (auto _ : state) {
    tenring::VAdsPopup::Init(tenring::VAdsPopup::SHORT_OF_COINS, 100, 150, state.iterations() % 100);
    Draw(&popup->object());
    state.PauseTiming();
    popup->Hide();
    state.ResumeTiming();
  }
  tenring::VAdsPopup::disPopup.Clear();
}
BENCHMARK(BM_ShowOfferPopup)->Unit(benchmark::kMicrosecond);

// A card is a fresh copy of its template each time, as the publisher shows it.
void BM_ShowCard(benchmark::State& state) {
  SettingsWithAds s;
  const auto card = static_cast<Card>(state.range(0));
  tenring::AdEmpty* facade = tenring::AdEmpty::Instance();
  for (auto _ : state) {
    switch (card) {
      case Card::Reward:
        facade->ADShowReward("Reward");
        break;
      case Card::Interstitial:
        facade->ADShowChaPing();
        break;
      default:
        facade->ADShowNative(true);
        break;
    }
    state.PauseTiming();
    s.publisher.CloseCard(card);
    s.h.Step();  // the closed card goes, and its answer is delivered
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowCard)
    ->Arg(static_cast<int>(Card::Reward))
    ->Arg(static_cast<int>(Card::Interstitial))
    ->Arg(static_cast<int>(Card::Native))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
