#pragma once
#include <string>

#include "platform/core/Fields.h"
#include "platform/res/DataAsset.h"
#include "platform/ui/SpriteRef.h"

namespace tenring {

// The look of the consent windows: sprites, font and colours (applied by PolicyWindow::Style).
class PolicyViewStyle : public tr::DataAsset {
 public:
  tr::ui::SpriteRef windowImageSprite;
  tr::ui::SpriteRef loadingSprite;
  std::string textFont;  // the texts share the engine's font stack; kept for the authored look
  tr::Color headerTextColor{0.f, 0.f, 0.f, 1.f};
  tr::Color mainTextColor{0.f, 0.f, 0.f, 1.f};
  tr::Color hypertextColor{0.f, 0.f, 1.f, 1.f};
  tr::ui::SpriteRef scrollbarBackSprite;
  tr::ui::SpriteRef scrollbarHandleSprite;
  tr::ui::SpriteRef agreeButtonSprite;
  tr::ui::SpriteRef checkmarkSprite;
  tr::Color agreeTextColor{0.f, 0.f, 0.f, 1.f};
  tr::ui::SpriteRef okButtonSprite;
  tr::Color okTextColor{1.f};

  void Fields(tr::FieldVisitor& f) override {
    f("windowImageSprite", windowImageSprite);
    f("loadingSprite", loadingSprite);
    f("textFont", textFont);
    f("headerTextColor", headerTextColor);
    f("mainTextColor", mainTextColor);
    f("hypertextColor", hypertextColor);
    f("scrollbarBackSprite", scrollbarBackSprite);
    f("scrollbarHandleSprite", scrollbarHandleSprite);
    f("agreeButtonSprite", agreeButtonSprite);
    f("checkmarkSprite", checkmarkSprite);
    f("agreeTextColor", agreeTextColor);
    f("okButtonSprite", okButtonSprite);
    f("okTextColor", okTextColor);
  }
};

}  // namespace tenring
