/*
 * Turns scene names from content into build list indices by asking the engine, one at a time or as
 * a list, and checks that an index lies inside the list.
 */
#include "shell/BuildIndex.h"

#include "platform/core/Engine.h"

namespace tenring {

int BuildIndexOf(const std::string& name) {
  return tr::Engine::Get().BuildIndexOf(name);
}

void ResolveBuildIndex(const char* owner, const std::string& name, int& index, std::string& error) {
  // An empty name leaves index as it was, so within a list resolved by ResolveBuildIndices it
  // keeps -1 without an error.
  if (name.empty()) return;
  index = BuildIndexOf(name);
  if (index < 0 && error.empty())
    error = std::string(owner) + ": the build list has no scene \"" + name + "\"";
}

void ResolveBuildIndices(const char* owner, const std::vector<std::string>& names, std::vector<int>& indices,
                         std::string& error) {
  if (names.empty()) return;
  indices.assign(names.size(), -1);
  for (size_t i = 0; i < names.size(); ++i) ResolveBuildIndex(owner, names[i], indices[i], error);
}

bool InBuildList(int index) {
  return index >= 0 && index < static_cast<int>(tr::Engine::Get().BuildList().size());
}

}  // namespace tenring
