#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HypertextContainer.h"
#include "shell/PolicyViewStyle.h"

namespace tenring {

// One window of the consent screen (the policy window or the error window). Every element may be
// absent; each operation skips the absent ones.
class PolicyWindow : public tr::Component {
 public:
  tr::Ref<tr::ui::Image> windowImage;
  tr::Ref<tr::ui::Text> headerText;
  tr::Ref<tr::ui::Text> mainText;
  tr::Ref<HypertextContainer> hrefContainer;
  tr::Ref<tr::ui::Image> scrollbarBackImage;
  tr::Ref<tr::ui::Image> scrollbarHandleImage;
  tr::Ref<tr::ui::Button> agreeButton;
  tr::Ref<tr::ui::Image> checkmarkImage;
  tr::Ref<tr::ui::Text> agreeText;
  tr::Ref<tr::ui::Button> okButton;
  tr::Ref<tr::ui::Text> okText;

  void Style(const PolicyViewStyle& style);
  // Shows or hides the content; the window image, the scrollbar handle and the links stay.
  void ContentEnabled(bool on);
  void Show(bool on) { object().SetActive(on); }

  void Fields(tr::FieldVisitor& f) override {
    f("windowImage", windowImage);
    f("headerText", headerText);
    f("mainText", mainText);
    f("hrefContainer", hrefContainer);
    f("scrollbarBackImage", scrollbarBackImage);
    f("scrollbarHandleImage", scrollbarHandleImage);
    f("agreeButton", agreeButton);
    f("checkmarkImage", checkmarkImage);
    f("agreeText", agreeText);
    f("okButton", okButton);
    f("okText", okText);
  }
};

}  // namespace tenring
