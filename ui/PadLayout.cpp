#include "ui/PadLayout.h"

#include <algorithm>
#include <cstddef>

namespace tenring {

std::vector<glm::vec2> ClosedUpPlaces(const std::vector<glm::vec2>& slots, const std::vector<bool>& shown) {
  std::vector<glm::vec2> reading = slots;
  // Anchored positions grow upwards: the top row has the greatest y.
  std::stable_sort(reading.begin(), reading.end(),
                   [](glm::vec2 a, glm::vec2 b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  std::vector<glm::vec2> places(slots.size());
  size_t next = 0;
  for (bool wanted : {true, false})
    for (size_t i = 0; i < slots.size(); ++i)
      if ((i < shown.size() && shown[i]) == wanted) places[i] = reading[next++];
  return places;
}

}  // namespace tenring
