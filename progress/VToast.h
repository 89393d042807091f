#pragma once
#include <memory>
#include <string>
#include "platform/core/Tracked.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace tenring {

// A short message that fades in, stays showTime seconds and fades out, on real time so that it
// also runs while the game is paused.
class VToast : public tr::Component, public tr::Tracked<VToast> {
 public:
  tr::Ref<tr::ui::CanvasGroup> canvasGroup;
  tr::Ref<tr::ui::Text> uiText;
  float showTime = 1.f;                               // seconds
  float animaTime = 0.2f;                             // seconds per fade
  std::unique_ptr<tr::rx::SubscriptionBag> disTimer;  // exists once prepared

  // Shows message on the first toast of the loaded scenes.
  static void Show(const std::string& message);

  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override { fade.Kill(); }
  void Fields(tr::FieldVisitor& f) override {
    f("canvasGroup", canvasGroup);
    f("uiText", uiText);
    f("showTime", showTime);
    f("animaTime", animaTime);
  }

 private:
  void Prepare();
  void FadeTo(float alpha);
  tr::Tween fade;
};

}  // namespace tenring
