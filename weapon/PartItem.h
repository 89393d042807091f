#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LockPriceList.h"
#include "weapon/PartModel.h"

namespace tenring {

// One entry of the parts pad or of the camouflage pad. The lock button on the same object reads
// its per-weapon price (costList, from LockPriceList); the editing shows selectImage while the
// entry is the fitted one.
class PartItem : public LockPriceList {
 public:
  GroupPart groupPart = GroupPart::none;
  int id = 0;
  tr::Ref<tr::ui::Text> nameText;
  tr::Ref<tr::ui::Image> selectImage;

  void Fields(tr::FieldVisitor& f) override {
    LockPriceList::Fields(f);
    f("groupPart", groupPart);
    f("id", id);
    f("nameText", nameText);
    f("selectImage", selectImage);
  }
};

}  // namespace tenring
