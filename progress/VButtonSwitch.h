#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteRef.h"

namespace tenring {

// A settings switch: its button flips one of the four user settings and shows it.
class VButtonSwitch : public tr::Component {
 public:
  enum class ButtonType { sound, camera, vibro, light };

  ButtonType type = ButtonType::sound;
  std::vector<tr::ui::SpriteRef> spriteList;  // 0 off, 1 on
  tr::Ref<tr::ui::Button> btn;
  tr::rx::SubscriptionBag dis;

  // The setting this switch shows, or nullptr for a type outside the four.
  tr::rx::ReactiveValue<bool>* Flag() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(tr::FieldVisitor& f) override {
    f("type", type);
    f("spriteList", spriteList);
    f("btn", btn);
  }

 private:
  void Redraw(bool on);
  tr::Event<>::ScopedConnection clickConnection;
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::VButtonSwitch::ButtonType> {
  static constexpr std::array names{"sound", "camera", "vibro", "light"};
};
