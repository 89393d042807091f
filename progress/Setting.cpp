#include "progress/Setting.h"

#include "platform/core/Engine.h"
#include "platform/core/SingletonLookup.h"

namespace tenring {

Setting::Setting() {
  ds.version = 2;
  ds.partEquipLis.resize(WEAPON_COUNT);
  ds.camoEquipList.assign(WEAPON_COUNT, 0);
}

Setting* Setting::Instance() {
  static tr::Ref<Setting> cache;
  return tr::FindInstance(cache);
}

void Setting::SaveProgress() {}

}  // namespace tenring
