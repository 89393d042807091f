#pragma once
#include <string>
#include <vector>

#include "progress/DataSave.h"

namespace tenring::test {

// The progress record of a player well into the game, for tests and benchmarks: 200 lock entries
// (18 parts and 6 camouflages on each of the 8 weapons, 6 ranges, 2 weapons), 8 part sets of three
// parts and 8 camouflages fitted.
inline DataSave RealisticProgress() {
  DataSave save;
  save.coin = 73519;
  save.version = 2;
  for (int weapon = 0; weapon < 8; ++weapon) {
    for (int part = 0; part < 18; ++part)
      save.itemLockList.emplace_back(std::to_string(weapon) + "part" + std::to_string(part), part % 3 != 0);
    for (int camo = 0; camo < 6; ++camo)
      save.itemLockList.emplace_back(std::to_string(weapon) + "camo" + std::to_string(camo), camo > 1);
    save.partEquipLis.emplace_back(std::vector<int>{weapon, weapon + 20, weapon + 40});
    save.camoEquipList.push_back(weapon % 4);
  }
  for (int range = 1; range <= 6; ++range)
    save.itemLockList.emplace_back("range" + std::to_string(range), range > 2);
  for (int weapon = 0; weapon < 2; ++weapon)
    save.itemLockList.emplace_back("choose" + std::to_string(weapon), true);
  return save;
}

}  // namespace tenring::test
