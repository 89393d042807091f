#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace tenring {

// The per-weapon prices of a shop entry: the lock button on the same object reads the price of
// the weapon it shows. The pads' part and camouflage entries derive from it; one that adds fields
// or checks calls Fields and AuthoringError of this base first.
class LockPriceList : public tr::Component {
 public:
  std::vector<int> costList;  // per weapon index: 0 free, -1 an advert, else a price in coins

  // The price for weapon `choose`; none when the list does not reach it.
  std::optional<int> CostFor(int choose) const {
    if (choose < 0 || choose >= static_cast<int>(costList.size())) return std::nullopt;
    return costList[static_cast<size_t>(choose)];
  }

  void Fields(tr::FieldVisitor& f) override { f("costList", costList); }

  // A price below -1 would pay the player for buying.
  std::string AuthoringError() const override {
    for (size_t i = 0; i < costList.size(); ++i)
      if (costList[i] < -1)
        return "'" + object().name() + "' costList[" + std::to_string(i) + "] is " +
               std::to_string(costList[i]) + ": a price is 0 (free), -1 (an advert) or a number of coins";
    return {};
  }
};

}  // namespace tenring
