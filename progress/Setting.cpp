/*
 * Holds the player's progress record for the run and moves it to and from the preference store.
 * Instance finds the holder and runs Init on first use; Init takes the record from LoadProgress,
 * which builds, pads, migrates or repairs it as needed, and ties COIN to it. From then on a coin
 * change reaches ds through a listener and the store with the next save, while a lock change is
 * saved at once. Lock keys join an optional weapon index, a category word and an id, as in
 * "3camo2".
 */
#include "progress/Setting.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingletonLookup.h"
#include "platform/store/PrefsStore.h"
#include "progress/PrefsSerializer.h"
#include "progress/PrefsUtility.h"
#include "quests/QuestManager.h"

namespace tenring {

// ---------------------------------------------------------------- the catalogue

std::string DataBase::AuthoringError() const {
  for (std::size_t i = 0; i < lockList.size(); ++i) {
    const ItemLock& item = lockList[i];
    const std::string entry =
        "lockList[" + std::to_string(i) + "] (\"" + item.nameObj + "\" " + std::to_string(item.id) + ")";
    if (std::find(std::begin(CATEGORIES), std::end(CATEGORIES), item.nameObj) == std::end(CATEGORIES))
      return entry + ": unknown category word; expected \"choose\", \"part\", \"camo\" or \"range\"";
    if (item.cost < -1)
      return entry + ": cost " + std::to_string(item.cost) +
             " is below -1 (0 is free, -1 unlocks by an advert, above 0 is a price in coins)";
    // Locks are matched by substring, and "camo10" would also match "camo1".
    if (item.nameObj == "camo" && item.id > MAX_CAMO_ID)
      return entry + ": camouflage ids go up to " + std::to_string(MAX_CAMO_ID);
    // Compares with earlier entries only, so the later of two equal items is the one reported.
    for (std::size_t j = 0; j < i; ++j)
      if (lockList[j].nameObj == item.nameObj && lockList[j].id == item.id)
        return entry + ": the same item as lockList[" + std::to_string(j) + "]";
  }
  return {};
}

// ---------------------------------------------------------------- the holder

Setting::Setting() {
  // Full-length lists from the start let readers index by weapon even before Init replaces the
  // record.
  ds.version = 2;
  ds.partEquipLis.resize(WEAPON_COUNT);
  ds.camoEquipList.assign(WEAPON_COUNT, 0);
}

Setting* Setting::Instance() {
  static tr::Ref<Setting> cache;
  Setting* found = tr::FindInstance(cache);
  if (found && !found->initialised) found->Init();
  return found;
}

void Setting::OnCreate() {
  // The first holder carries the record for the whole run; one arriving with a later scene goes.
  if (Instance() == this)
    tr::KeepAcrossLoads(&object());
  else
    tr::Destroy(&object());
}

// The flag is ignored: the record is saved on entering a pause and on leaving it.
void Setting::OnPause(bool) {
  SaveProgress();
}

void Setting::OnQuit() {
  SaveProgress();
}

void Setting::OnDestroy() {
  disCoin.Clear();
}

void Setting::Init() {
  // Set before loading, so that a call to Instance from inside Init does not start Init again.
  initialised = true;
  // Drops the listeners of an earlier run, which would otherwise count each gain twice.
  disCoin.Clear();
  ds = LoadProgress();
  // Set before the listeners attach, so that the step from 0 to the saved balance does not count
  // as money earned.
  COIN.SetValue(ds.coin);
  COIN.Subscribe([this](int coin) { ds.coin = coin; }).AddTo(disCoin);
  COIN.Pairwise()
      .Subscribe([](const tr::rx::Pair<int>& p) {
        // Only gains count: 100 to 130 reports 30, while 130 to 50 reports nothing.
        if (p.current - p.previous > 0)
          QuestManager::RegisterProgress(QuestManager::QuestType::Money, p.current - p.previous);
      })
      .AddTo(disCoin);
}

DataSave Setting::LoadProgress() {
  // Only an absent key means a first run. A key with empty text fails in Read and is set aside
  // like other unreadable text.
  if (!tr::PrefsStore::Main().HasKey(PREFS_KEY)) return NewRecord();
  auto read = PrefsSerializer::Read(PREFS_KEY);
  if (!read) {
    // Must come before NewRecord, which saves over the same key.
    SetAside(PrefsUtility::Get<std::string>(PREFS_KEY, ""), read.Error().Describe());
    return NewRecord();
  }
  DataSave record = std::move(read).Value();
  // Every reader indexes these by weapon; a short list from an older or foreign writer is padded.
  bool changed = record.partEquipLis.size() < WEAPON_COUNT || record.camoEquipList.size() < WEAPON_COUNT;
  if (record.partEquipLis.size() < WEAPON_COUNT) record.partEquipLis.resize(WEAPON_COUNT);
  if (record.camoEquipList.size() < WEAPON_COUNT) record.camoEquipList.resize(WEAPON_COUNT, 0);
  // The steps run in order, each once: version 0 takes both, version 1 only the second, and
  // version 2 or above neither.
  if (record.version < 1) {
    DataVersion1(record);
    DataVersion2(record);
    changed = true;
  } else if (record.version == 1) {
    DataVersion2(record);
    changed = true;
  }
  // RepairCamo stands on the left of || so that it runs even when changed is already true.
  changed = RepairCamo(record) || changed;
  // A record that needed nothing is already stored as it is: writing it back would store the same
  // record again, at the cost of encoding it on every start.
  if (changed) PrefsSerializer::Save(PREFS_KEY, record);
  return record;
}

DataSave Setting::NewRecord() const {
  DataSave record;
  record.coin = 0;
  record.version = 0;
  tr::LogInfo("NEW DATA");
  if (const DataBase* base = db.get()) {
    for (const auto& item : base->lockList) {
      const std::string plain = item.nameObj + std::to_string(item.id);
      if (std::any_of(record.itemLockList.begin(), record.itemLockList.end(),
                      [&](const DataSave::ItemLock& lock) { return lock.nameObjId == plain; }))
        continue;
      // Free items get no entry here; GetSaveLockValue reads a missing entry as unlocked.
      if (item.cost == 0) continue;
      // A priced "part" 5 gives eight locks, "0part5" to "7part5", while "choose" 3 gives the
      // single lock "choose3". Ranges are left to DataVersion2.
      if (item.nameObj == "part") {
        for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon)
          record.itemLockList.emplace_back(std::to_string(weapon) + plain, true);
      } else if (item.nameObj != "range") {
        record.itemLockList.emplace_back(plain, true);
      }
    }
  }
  record.partEquipLis.assign(WEAPON_COUNT, DataSave::PartSet{});
  // A new record starts at version 0 and takes the same steps as an old one, so the locks they add
  // are defined in one place.
  DataVersion1(record);
  DataVersion2(record);
  PrefsSerializer::Save(PREFS_KEY, record);
  return record;
}

// Appends without looking for existing keys, so a second run on the same record would duplicate
// them; the version number prevents that. Without a catalogue it still resets the list and raises
// the version.
void Setting::DataVersion1(DataSave& record) const {
  record.camoEquipList.assign(WEAPON_COUNT, 0);
  if (const DataBase* base = db.get())
    for (const auto& item : base->lockList)
      if (item.nameObj == "camo")
        for (int weapon = 0; weapon < WEAPON_COUNT; ++weapon)
          record.itemLockList.emplace_back(std::to_string(weapon) + "camo" + std::to_string(item.id), true);
  record.version = 1;
}

void Setting::DataVersion2(DataSave& record) const {
  if (const DataBase* base = db.get())
    for (const auto& item : base->lockList)
      if (item.nameObj == "range" && item.cost != 0)
        record.itemLockList.emplace_back("range" + std::to_string(item.id), true);
  record.version = 2;
}

bool Setting::RepairCamo(DataSave& record) {
  bool changed = false;
  // The pointers stay valid because the list is not resized while they are held.
  std::vector<DataSave::ItemLock*> locked;
  for (int i = 1; i <= 6; ++i) {
    const std::string camo = "camo" + std::to_string(i);
    locked.clear();
    for (auto& lock : record.itemLockList)
      if (lock.isLock && lock.nameObjId != camo && lock.nameObjId.find(camo) != std::string::npos)
        locked.push_back(&lock);
    // If "0camo2" is unlocked and the other seven are locked, the count is 7 and all seven are
    // unlocked. A count of 8 means no weapon has it, so it stays locked. The plain "camo2" entry
    // is not counted.
    if (!locked.empty() && locked.size() < WEAPON_COUNT) {
      for (DataSave::ItemLock* lock : locked) lock->isLock = false;
      changed = true;
    }
  }
  return changed;
}

void Setting::SetAside(const std::string& text, const std::string& reason) {
  auto& store = tr::PrefsStore::Main();
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  // Two in one second must not overwrite each other.
  std::string key = std::string(UNREADABLE_KEY_PREFIX) + stamp;
  for (int n = 2; store.HasKey(key); ++n)
    key = std::string(UNREADABLE_KEY_PREFIX) + stamp + "-" + std::to_string(n);
  store.SetString(key, text);
  tr::LogError("The progress record under '" + std::string(PREFS_KEY) + "' cannot be read (" + reason +
               "); it is kept under '" + key + "' and a new record is started.");
}

void Setting::SaveProgress() {
  if (initialised) PrefsSerializer::Save(PREFS_KEY, ds);
}

// ---------------------------------------------------------------- locks and costs

const DataSave::ItemLock* Setting::FindLock(std::string_view nameObjId) const {
  for (const auto& lock : ds.itemLockList)
    if (lock.nameObjId == nameObjId) return &lock;
  return nullptr;
}

DataSave::ItemLock* Setting::FindLock(std::string_view nameObjId) {
  // Casting const away is allowed here because this overload runs only on a non-const holder,
  // which owns the entry.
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
  // The 0 returned here equals the price of a free item; only the warning tells them apart.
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
  // The choose argument is ignored for a camouflage: unlocking one weapon alone would be spread to
  // the rest by RepairCamo at the next load.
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
