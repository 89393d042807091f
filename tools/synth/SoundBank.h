#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/synth/Signal.h"

namespace tr::synth {

// Every clip the game plays, by the name it asks for ("sound/<name>"), with its recipe.
class SoundBank {
 public:
  struct Entry {
    std::string name;
    std::function<Signal(Noise&)> make;
  };
  static std::vector<Entry> All();
  // The seed of a clip: from its name alone, so adding a clip leaves the others as they were.
  static std::uint64_t SeedOf(const std::string& name);
};

}  // namespace tr::synth
