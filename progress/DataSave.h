#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tenring {

// The player's progress record: what Setting keeps in memory and stores under "data".
// Field order is the stored order.
struct DataSave {
  struct ItemLock {
    std::string nameObjId;  // item identifier, e.g. "3part5", "camo2", "range1"
    bool isLock = false;    // true while the item is still locked

    ItemLock() = default;
    ItemLock(std::string nameObjId, bool isLock) : nameObjId(std::move(nameObjId)), isLock(isLock) {}
    bool operator==(const ItemLock&) const = default;
  };

  struct PartSet {
    std::vector<int> numEquipPart;  // ids of the parts fitted to one weapon

    PartSet() = default;
    explicit PartSet(std::vector<int> numEquipPart) : numEquipPart(std::move(numEquipPart)) {}
    bool operator==(const PartSet&) const = default;
  };

  int coin = 0;
  int version = 0;  // the current version is 2
  std::vector<ItemLock> itemLockList;
  std::vector<PartSet> partEquipLis;  // one per weapon index 0 to 7
  std::vector<int> camoEquipList;     // one per weapon index 0 to 7; 0 means no camouflage

  bool operator==(const DataSave&) const = default;
};

}  // namespace tenring
