/*
 * Checks how ClosedUpPlaces hands out a pad's slots: it returns one place per entry, in entry
 * order.
 */
#include "ui/PadLayout.h"

#include <gtest/gtest.h>

namespace {

using V = glm::vec2;

// A pad of two columns, three rows.
const std::vector<V> GRID = {{-1, 3}, {1, 3}, {-1, 2}, {1, 2}, {-1, 1}, {1, 1}};

TEST(PadLayout, ShownEntriesTakeTheFirstSlotsInReadingOrderAndHiddenOnesTheRest) {
  struct Case {
    const char* what;
    std::vector<V> slots;
    std::vector<bool> shown;
    std::vector<V> places;
  };
  // Reading order is larger y first, then smaller x. In the last case entries 0, 2 and 3 take
  // (-1,3), (1,3) and (-1,2), leaving (1,2) for hidden entry 1.
  const Case cases[] = {
      {"all shown: as authored", GRID, {true, true, true, true, true, true}, GRID},
      {"a hole in the middle closes up, across the row break",
       GRID,
       {true, false, false, true, true, true},
       {{-1, 3}, {-1, 1}, {1, 1}, {1, 3}, {-1, 2}, {1, 2}}},
      {"the list order, not the authored order, decides",
       {{1, 2}, {-1, 3}, {-1, 2}, {1, 3}},
       {true, false, true, true},
       {{-1, 3}, {1, 2}, {1, 3}, {-1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tenring::ClosedUpPlaces(c.slots, c.shown), c.places);
  }
}

}  // namespace
