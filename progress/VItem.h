#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tenring {

// A pooled interface item. It knows the pool it belongs to, when it was last used, and the
// sub-elements (rectangles, images, texts, buttons) of its tree by object name.
class VItem : public tr::Component {
 public:
  static constexpr const char* SELF = "self";

  struct Res {
    std::string nameObject;
    tr::Ref<tr::ui::RectTransform> rect;
    tr::Ref<tr::ui::Image> image;
    tr::Ref<tr::ui::Text> txt;
    tr::Ref<tr::ui::Button> btn;
  };

  std::string nameItem;                         // the pool's name, set by the pool
  tr::rx::ReactiveValue<bool> isActive{false};  // true while enabled
  bool isNotDestroy = false;                    // the pool never clears this item
  float lastUseTime = 0.f;                      // seconds of game time
  bool isTakeRect = false;
  bool isTakeImage = false;
  bool isTakeText = false;
  bool isTakeBtn = false;
  std::vector<Res> res;

  // Items announce their own removal here (the pool listens).
  static tr::rx::Observable<VItem*> destroyEvent() { return removals.AsObservable(); }

  tr::ui::RectTransform* GetRect(std::string_view name);
  tr::ui::Image* GetImage(std::string_view name);
  tr::ui::Text* GetText(std::string_view name);
  tr::ui::Button* GetBtn(std::string_view name);
  // Announces the item on destroyEvent, then removes this component.
  void DestroyItem();
  // Gathers the sub-elements of the tree, inactive ones included.
  void Collect();

  void OnCreate() override;
  void OnEnable() override { isActive = true; }
  void OnDisable() override { isActive = false; }
  void Fields(tr::FieldVisitor& f) override {
    f("nameItem", nameItem);
    f("isNotDestroy", isNotDestroy);
    f("isTakeRect", isTakeRect);
    f("isTakeImage", isTakeImage);
    f("isTakeText", isTakeText);
    f("isTakeBtn", isTakeBtn);
  }

 private:
  static inline tr::rx::Subject<VItem*> removals;  // published by DestroyItem only
  template <class T>
  T* Find(std::string_view name, tr::Ref<T> Res::*member, const char* kind);
};

}  // namespace tenring
