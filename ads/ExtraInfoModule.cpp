/*
 * Runs two panels that take turns: one offers three buttons, the other shows the text behind the
 * button clicked. OnCreate claims the single instance, finds both panels under its own transform
 * and connects the clicks. A button's name is the key throughout: OpenShowInfoPanel maps it with
 * ResourceFor, loads the text with ReadResource and puts it in the text field. AdsBannerDestroy
 * stands apart and shares no state with the panels.
 */
#include "ads/ExtraInfoModule.h"

#include "ads/AdsNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace tenring {

ExtraInfoModule* ExtraInfoModule::Instance() {
  return instance.Get();
}

void ExtraInfoModule::Fields(tr::FieldVisitor& f) {
  f("btnCloseExtraInfoPanel", btnCloseExtraInfoPanel);
  f("btnCloseShowInfoPanel", btnCloseShowInfoPanel);
  f("txtContent", txtContent);
  f("sbContentScrollbar", sbContentScrollbar);
}

void ExtraInfoModule::OnCreate() {
  // A later copy leaves before connecting anything, so only the kept module reacts to clicks.
  if (ExtraInfoModule* other = Instance(); other && other != this) {
    tr::Destroy(&object());
    return;
  }
  instance = SelfAs<ExtraInfoModule>();
  tr::KeepAcrossLoads(&object());
  if (tr::Transform* t = transform().Find(AdsNames::EXTRA_INFO_PANEL)) extraInfoPanel = t->object().Self();
  if (tr::Transform* t = transform().Find(AdsNames::SHOW_INFO_PANEL)) showInfoPanel = t->object().Self();
  const auto self = SelfAs<ExtraInfoModule>();
  // Accepts a null button, so an unset field or missing component is passed over. The connections
  // are scoped and kept in clicks, which ends them with the module.
  const auto connect = [&](tr::ui::Button* button, std::function<void(ExtraInfoModule&)> action) {
    if (button)
      clicks.emplace_back(button->onClick.Connect([self, action] {
        if (ExtraInfoModule* m = self.Get()) action(*m);
      }));
  };
  if (extraInfoPanel)
    for (const char* name :
         {AdsNames::BTN_PERMISSION_LIST, AdsNames::BTN_PERSONAL_INFO, AdsNames::BTN_INFO_LIST})
      if (tr::Transform* t = extraInfoPanel->transform().FindDeep(name))
        connect(t->object().GetComponent<tr::ui::Button>(),
                [n = std::string(name)](ExtraInfoModule& m) { m.OpenShowInfoPanel(n); });
  connect(btnCloseExtraInfoPanel.Get(), [](ExtraInfoModule& m) { m.CloseExtraInfoPanel(); });
  connect(btnCloseShowInfoPanel.Get(), [](ExtraInfoModule& m) { m.CloseShowInfoPanel(); });
}

std::string ExtraInfoModule::ResourceFor(const std::string& buttonName) {
  if (buttonName == AdsNames::BTN_PERMISSION_LIST) return PERMISSION_LIST;
  if (buttonName == AdsNames::BTN_PERSONAL_INFO) return PERSONAL_INFO;
  if (buttonName == AdsNames::BTN_INFO_LIST) return SHARED_INFO;
  // OpenShowInfoPanel treats the empty result as text not found and does not try to read it.
  return {};
}

std::string ExtraInfoModule::ReadResource(const std::string& path, bool& found) {
  auto text = tr::Assets::ReadText(path);
  if (!text) text = tr::Assets::ReadText(path + ".txt");
  // Tells a missing resource from an empty one, as both return an empty string.
  found = static_cast<bool>(text);
  return text ? *text.value : std::string();
}

void ExtraInfoModule::OpenShowInfoPanel(const std::string& buttonName) {
  const std::string resource = ResourceFor(buttonName);
  bool found = false;
  const std::string content = resource.empty() ? std::string() : ReadResource(resource, found);
  if (!found)
    tr::LogError("未找到文本");
  else
    SetContentString(content);
  // The panels are swapped even when no text was found. The field then keeps what it held, which
  // is empty after CloseShowInfoPanel.
  if (extraInfoPanel) extraInfoPanel->SetActive(false);
  if (showInfoPanel) showInfoPanel->SetActive(true);
}

void ExtraInfoModule::CloseShowInfoPanel() {
  // Resets the bar so the next text does not begin with the position and size left by the last
  // one.
  if (tr::ui::Scrollbar* bar = sbContentScrollbar.Get()) {
    bar->SetValue(1.f);
    bar->SetSize(1.f);
  }
  SetContentString("");
  if (extraInfoPanel) extraInfoPanel->SetActive(true);
  if (showInfoPanel) showInfoPanel->SetActive(false);
}

void ExtraInfoModule::ShowExtraInfoPanel() {
  // Works on the registered instance rather than on this object, so a call on a rejected copy
  // still opens the kept panel.
  if (ExtraInfoModule* m = Instance(); m && m->extraInfoPanel) m->extraInfoPanel->SetActive(true);
}

void ExtraInfoModule::CloseExtraInfoPanel() {
  if (extraInfoPanel) extraInfoPanel->SetActive(false);
}

void ExtraInfoModule::SetContentString(const std::string& content) {
  if (tr::ui::Text* text = txtContent.Get()) text->text = content;
}

void AdsBannerDestroy::Fields(tr::FieldVisitor& f) {
  f("isDestroy", isDestroy);
}

void AdsBannerDestroy::OnCreate() {
  tr::Destroy(&object());
}

}  // namespace tenring
