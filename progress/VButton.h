#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/Tracked.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRef.h"

namespace tenring {

// The named button every screen listens to: all its clicks arrive on the one stream onClick,
// and listeners pick theirs by nameObject and id. A button with an image is clicked on the image
// and shows its state (a sprite per state, or a tint); one without an image uses its Button.
class VButton : public tr::Component, public tr::ui::IPointerClickHandler, public tr::Tracked<VButton> {
 public:
  static constexpr const char* SOUND_SILENT = "-";
  // The kind of name, for the scene check at load (tr::RequiredNames): a button's nameObject.
  static constexpr const char* NAME_KIND = "button";

  std::string nameObject;
  int id = 0;
  bool isAutoChangeState = false;  // a click advances the state instead of being published
  tr::rx::ReactiveValue<int> state{0};
  std::vector<std::string> soundNames;  // per state: "-" silent, "" the tap sound, else a clip name
  std::vector<tr::ui::SpriteRef> sprites;
  tr::Ref<tr::ui::Button> btn;  // used when the object has no image
  tr::Color startColor{1.f};    // the image's colour when first looked up

  // Every published click of every button.
  static tr::rx::Observable<VButton*> onClick() { return clicks.AsObservable(); }
  // Buttons found by GetButton.
  static inline std::vector<tr::Ref<VButton>> listObject;

  // The first button named nameObject with this id, inactive ones included; nullptr (and an error
  // line) when there is none.
  static VButton* GetButton(std::string_view nameObject, int id);

  // The object's image, looked up once.
  tr::ui::Image* image();
  // Advances the state; a button with fewer than two sprites alternates between 0 and 1.
  void NextState();

  void OnPointerClick(const tr::ui::PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(tr::FieldVisitor& f) override;

 protected:
  // A click, from the image or from the button: the state's sound, then the state change or the
  // publication. Derived buttons run it and add their own handling through onClick.
  virtual void OnButtonClick();
  void PlayStateSound();
  // Shows state x on the image.
  virtual void ShowState(int x);

  tr::rx::SubscriptionBag dis;  // everything subscribed while enabled
  tr::Event<>::ScopedConnection btnConnection;

 private:
  static inline tr::rx::Subject<VButton*> clicks;  // published by OnButtonClick only
  tr::Ref<tr::ui::Image> m_image;
  bool imageLooked = false;
};

}  // namespace tenring
