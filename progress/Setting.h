#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/res/DataAsset.h"
#include "platform/rx/ReactiveValue.h"
#include "platform/rx/SubscriptionBag.h"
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

  // The category words the game knows; the highest camouflage id the record's lock keys tell apart
  // (they are matched by "camo" followed by the id, so "camo1" must not be a prefix of another).
  static constexpr const char* CATEGORIES[] = {"choose", "part", "camo", "range"};
  static constexpr int MAX_CAMO_ID = 9;

  int coinForAds = 50;  // coins granted per watched advert
  std::vector<ItemLock> lockList;

  void Fields(tr::FieldVisitor& f) override {
    f("coinForAds", coinForAds);
    f("lockList", lockList);
  }
  // A repeated item, an unknown category word, a cost below -1 or a camouflage id above
  // MAX_CAMO_ID, naming the entry.
  std::string AuthoringError() const override;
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

  // The cached holder, else the first active one of the loaded scenes, on which Init runs the
  // first time it is found; nullptr when none.
  static Setting* Instance();
  // Loads (or builds) the record, sets COIN from it and wires COIN to the record and to the
  // quests' Money progress. Running it again reloads the record and rewires.
  void Init();
  // The stored record, migrated, repaired and stored back; a new one on a first run or when the
  // stored text cannot be read (that text is kept under UNREADABLE_KEY_PREFIX + UTC time).
  DataSave LoadProgress();
  // Version 0 to 1: per-weapon camouflage locks and a fresh camoEquipList.
  void DataVersion1(DataSave& record) const;
  // Version 1 to 2: the range locks.
  void DataVersion2(DataSave& record) const;
  // A camouflage unlocked on some but not all weapons is unlocked on all of them; true when it
  // unlocked anything.
  static bool RepairCamo(DataSave& record);
  // Saves the progress record under PREFS_KEY; a copy that never loaded the record writes nothing.
  void SaveProgress();

  static constexpr const char* UNREADABLE_KEY_PREFIX = "data.unreadable-";

  void OnCreate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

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
  DataSave NewRecord() const;
  // Keeps text aside under a key of its own and says so, naming the key and why.
  static void SetAside(const std::string& text, const std::string& reason);

  bool initialised = false;
  tr::rx::SubscriptionBag disCoin;  // the two COIN listeners, for the component's life

  DataSave::ItemLock* FindLock(std::string_view nameObjId);
  const DataSave::ItemLock* FindLock(std::string_view nameObjId) const;
};

}  // namespace tenring
