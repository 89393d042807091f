#include "progress/Setting.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

// ---------------------------------------------------------------- locks and costs

const DataSave::ItemLock* Setting::FindLock(std::string_view nameObjId) const {
  for (const auto& lock : ds.itemLockList)
    if (lock.nameObjId == nameObjId) return &lock;
  return nullptr;
}

DataSave::ItemLock* Setting::FindLock(std::string_view nameObjId) {
  return const_cast<DataSave::ItemLock*>(std::as_const(*this).FindLock(nameObjId));
}

bool Setting::GetSaveLockValue(std::string_view nameObjId) const {
  const DataSave::ItemLock* lock = FindLock(nameObjId);
  return lock && lock->isLock;
}

bool Setting::GetSaveLockValue(std::string_view nameObjId, int choose) const {
  return GetSaveLockValue(std::to_string(choose) + std::string(nameObjId));
}

int Setting::GetCostValue(std::string_view nameObj, int id) const {
  if (const DataBase* base = db.get())
    for (const auto& item : base->lockList)
      if (item.id == id && item.nameObj == nameObj) return item.cost;
  tr::LogWarning("Цена не найдена <b>" + std::string(nameObj) + " " + std::to_string(id) + "</b>");
  return 0;
}

void Setting::OnLockSaveItem(std::string_view nameObjId, bool isLock) {
  if (DataSave::ItemLock* lock = FindLock(nameObjId)) lock->isLock = isLock;
  tr::LogInfo("Lock Save: " + std::string(nameObjId) + " " + (isLock ? "True" : "False"));
  SaveProgress();
}

void Setting::OnLockSaveItem(std::string_view nameObjId, bool isLock, int choose) {
  auto set = [&](int weapon) {
    if (DataSave::ItemLock* lock = FindLock(std::to_string(weapon) + std::string(nameObjId)))
      lock->isLock = isLock;
  };
  if (nameObjId.find("camo") != std::string_view::npos)
    for (int i = 0; i < WEAPON_COUNT; ++i) set(i);
  else
    set(choose);
  SaveProgress();
}

void Setting::OnLockAllItem() {
  for (auto& lock : ds.itemLockList) lock.isLock = false;
  SaveProgress();
}

}  // namespace tenring
