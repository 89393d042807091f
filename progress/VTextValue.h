#pragma once
#include <string>
#include <string_view>
#include "platform/core/Tracked.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/ui/Text.h"

namespace tenring {

// A text that shows a value the game writes by name (coins, counts, prices).
class VTextValue : public tr::Component, public tr::Tracked<VTextValue> {
 public:
  enum class FormatValue { i, f, s };  // "0", "F" (two decimals), general
  // The kind of name, for the scene check at load (tr::RequiredNames): a text's nameText.
  static constexpr const char* NAME_KIND = "value text";

  std::string nameText;
  tr::rx::ReactiveValue<float> value{0.f};
  tr::rx::ReactiveValue<std::string> valueString{std::string()};
  bool isOtherType = false;  // show valueString instead of value
  FormatValue format = FormatValue::i;
  tr::Ref<tr::ui::Text> text;
  tr::rx::SubscriptionBag dis;
  bool inited = false;

  // The first value text named nameText, inactive ones included, ready to show its value;
  // nullptr when there is none.
  static VTextValue* FindText(std::string_view nameText);
  static std::string Format(float v, FormatValue format);

  // Takes the text widget once and binds the value to it.
  void Init();

  void OnEnable() override;
  void OnDisable() override;
  void Fields(tr::FieldVisitor& f) override {
    f("nameText", nameText);
    f("isOtherType", isOtherType);
    f("format", format);
    f("text", text);
  }

 private:
  void Bind();
  void Write(const std::string& s);
  bool bound = false;
};

}  // namespace tenring

template <>
struct tr::EnumNames<tenring::VTextValue::FormatValue> {
  static constexpr std::array names{"i", "f", "s"};
};
