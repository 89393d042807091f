#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace tenring {

// Where the entries of a pad stand so that hidden entries leave no holes. slots[i] is where entry i
// stands now: the shown entries take the first slots in reading order (rows top to bottom, each
// row left to right) in the order of the list, and the hidden entries the slots that are left.
// Entries only ever trade places, so the pad keeps its places however often it is laid out, and
// showing an entry again never stacks two on one place.
std::vector<glm::vec2> ClosedUpPlaces(const std::vector<glm::vec2>& slots, const std::vector<bool>& shown);

}  // namespace tenring
