#include "app/CoinsForVideo.h"

#include "ads/VAdsPopup.h"
#include "localisation/DLocalizationManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Setting.h"
#include "quests/QuestManager.h"

namespace tenring {

void CoinsForVideo::Fields(tr::FieldVisitor& f) {
  f("button", button);
  f("coinText", coinText);
}

void CoinsForVideo::OnEnable() {
  if (!button)
    if (auto* b = GetComponent<tr::ui::Button>()) button = b->SelfAs<tr::ui::Button>();
  if (tr::ui::Button* b = button.Get()) click = b->onClick.Connect([this] { Offer(); });
  if (Setting* s = Setting::Instance())
    s->COIN
        .Subscribe([this](int coins) {
          if (tr::ui::Text* t = coinText.Get())
            t->text = DLocalizationManager::Instance()->GetLocalText(COINS_KEY) + ": <b>" +
                      std::to_string(coins) + "</b>";
        })
        .AddTo(dis);
}

void CoinsForVideo::OnDisable() {
  click = {};
  dis.Clear();
}

void CoinsForVideo::Offer() {
  Setting* s = Setting::Instance();
  if (!s) {
    tr::LogWarning("CoinsForVideo: no Setting is loaded, so no coins can be offered");
    return;
  }
  const int reward = s->db ? s->db->coinForAds : 0;
  VAdsPopup::Init(VAdsPopup::VIDEO_FOR_COINS, reward, 0, s->COIN.Value());
  // The grant goes to the progress holder, which outlives this button's scene.
  VAdsPopup::OnConfirm(*this, [reward] {
    Setting* holder = Setting::Instance();
    if (!holder) return;
    holder->COIN.SetValue(holder->COIN.Value() + reward);
    holder->SaveProgress();
    QuestManager::RegisterProgress(QuestManager::QuestType::VideoAds, 1);
  });
}

}  // namespace tenring
