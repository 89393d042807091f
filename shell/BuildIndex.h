#pragma once
#include <string>
#include <vector>

namespace tenring {

// Scenes named in content by their build list entry's file stem ("menu" for "scenes/menu.json"),
// so that inserting a scene in the build list is one change. -1 when the list has no such scene.
int BuildIndexOf(const std::string& name);
// Resolves name into index when name is given. When the list lacks it, index becomes -1 and the
// first such failure is written to error ("owner: the build list has no scene \"name\"").
void ResolveBuildIndex(const char* owner, const std::string& name, int& index, std::string& error);
void ResolveBuildIndices(const char* owner, const std::vector<std::string>& names, std::vector<int>& indices,
                         std::string& error);
bool InBuildList(int index);

}  // namespace tenring
