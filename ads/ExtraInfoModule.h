#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tr::ui {
class Button;
class Scrollbar;
class Text;
}  // namespace tr::ui

namespace tenring {

// The privacy panel: three texts (the permissions the game uses, the personal information it
// collects, what it shares with others) behind three buttons. One lives for the whole run.
class ExtraInfoModule : public tr::Component {
 public:
  // The text resources behind the three buttons.
  static inline const std::string PERMISSION_LIST = "隐私政策清单文本/权限清单";
  static inline const std::string PERSONAL_INFO = "隐私政策清单文本/个人信息收集";
  static inline const std::string SHARED_INFO = "隐私政策清单文本/第三方共享个人信息清单";

  tr::Ref<tr::ui::Button> btnCloseExtraInfoPanel, btnCloseShowInfoPanel;
  tr::Ref<tr::ui::Text> txtContent;
  tr::Ref<tr::ui::Scrollbar> sbContentScrollbar;
  tr::Ref<tr::Object> extraInfoPanel, showInfoPanel;

  static ExtraInfoModule* Instance();

  void ShowExtraInfoPanel();
  void CloseExtraInfoPanel();
  void OpenShowInfoPanel(const std::string& buttonName);
  void CloseShowInfoPanel();
  void SetContentString(const std::string& content);
  // The text resource behind a button, "" for any other name.
  static std::string ResourceFor(const std::string& buttonName);
  // A text resource by its path (".txt" added when the bare path is not there).
  static std::string ReadResource(const std::string& path, bool& found);

  void Fields(tr::FieldVisitor& f) override;
  void OnCreate() override;

 private:
  static inline tr::Ref<ExtraInfoModule> instance;
  std::vector<tr::Event<>::ScopedConnection> clicks;
};

// Removes its own object as soon as it is created.
class AdsBannerDestroy : public tr::Component {
 public:
  bool isDestroy = false;  // authored, and not read
  void Fields(tr::FieldVisitor& f) override;
  void OnCreate() override;
};

}  // namespace tenring
