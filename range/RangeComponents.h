#pragma once

namespace tenring {

// Registers the range subsystem's component types (the item pool). Safe to call more than once.
void RegisterRangeComponents();

}  // namespace tenring
