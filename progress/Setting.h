#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/res/DataAsset.h"
#include "platform/rx/ReactiveValue.h"
#include "progress/DataSave.h"
#include "progress/GameBase.h"

namespace tenring {

// The authored catalogue: what can be locked, what it costs, and the coins an advert grants.
class DataBase : public tr::DataAsset {
 public:
  // One lockable item: a category word ("choose", "part", "camo", "range") and an id.
  struct ItemLock {
    std::string nameObj;
    int id = 0;
    int cost = 0;  // 0 free, -1 unlocked by an advert, else a price in coins
    void Fields(tr::FieldVisitor& f) {
      f("nameObj", nameObj);
      f("id", id);
      f("cost", cost);
    }
  };

  int coinForAds = 50;  // coins granted per watched advert
  std::vector<ItemLock> lockList;

  void Fields(tr::FieldVisitor& f) override {
    f("coinForAds", coinForAds);
    f("lockList", lockList);
  }
};

// The progress holder: the coin balance, the progress record with its locks, and the shared
// assets. One lives for the whole run: the first copy survives scene loads, later copies destroy
// themselves.
class Setting : public tr::Component, public tr::Tracked<Setting> {
 public:
  static constexpr int WEAPON_COUNT = 8;
  static constexpr const char* PREFS_KEY = "data";

  tr::rx::ReactiveValue<int> COIN{0};
  DataSave ds;
  tr::AssetRef<DataBase> db;
  tr::AssetRef<GameBase> gb;

  Setting();
  void Fields(tr::FieldVisitor& f) override {
    f("db", db);
    f("gb", gb);
  }

  // The cached holder, else the first active one of the loaded scenes; nullptr when none.
  static Setting* Instance();
  // Saves the progress record under PREFS_KEY.
  void SaveProgress();

  // ---- locks and costs ----
  // Whether an entry with exactly this identifier exists and is locked.
  bool GetSaveLockValue(std::string_view nameObjId) const;
  // The same for the per-weapon identifier: choose (decimal) followed by nameObjId.
  bool GetSaveLockValue(std::string_view nameObjId, int choose) const;
  // The cost of the first catalogue item with this category word and id; 0, with a warning, when
  // the catalogue has none.
  int GetCostValue(std::string_view nameObj, int id) const;
  // Sets the first entry with this identifier, logs the write and saves the record (also when no
  // entry matched).
  void OnLockSaveItem(std::string_view nameObjId, bool isLock);
  // Per weapon: a camouflage for all eight weapons at once, anything else for weapon choose; then
  // saves the record.
  void OnLockSaveItem(std::string_view nameObjId, bool isLock, int choose);
  // Unlocks every entry and saves the record.
  void OnLockAllItem();

 private:
  DataSave::ItemLock* FindLock(std::string_view nameObjId);
  const DataSave::ItemLock* FindLock(std::string_view nameObjId) const;
};

}  // namespace tenring
