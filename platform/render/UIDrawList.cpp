/*
 * Cuts the number of UI draw calls by merging commands that share texture, alpha texture and clip,
 * wherever moving one earlier cannot change the picture. A first pass assigns each command to a
 * group and a second writes the groups out as new indices and commands over the same vertices.
 * Apart from that, it keeps the registered draw sources, which drop out when destroyed, and gives
 * them out sorted.
 */
#include "platform/render/UIDrawList.h"

#include <algorithm>

namespace tr {
namespace {
std::vector<UIDrawSource*>& Sources() {
  static std::vector<UIDrawSource*> sources;
  return sources;
}
}  // namespace

void MergeDisjointCommands(const UIDrawList& list, std::vector<std::uint32_t>& indices,
                           std::vector<UIDrawCommand>& commands) {
  struct Group {
    const UIDrawCommand* first;
    glm::vec2 lo, hi;  // the bounds of its triangles, on screen
  };
  // Kept, so that a frame allocates nothing once the UI has settled.
  static thread_local std::vector<Group> groups;
  static thread_local std::vector<int> groupOf;  // by command; -1 left out
  groups.clear();
  groupOf.assign(list.commands.size(), -1);
  const auto overlaps = [](glm::vec2 alo, glm::vec2 ahi, glm::vec2 blo, glm::vec2 bhi) {
    // Quads that only share an edge share no pixel.
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
  };
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const UIDrawCommand& c = list.commands[i];
    if (c.indexCount == 0 || c.firstIndex + c.indexCount > list.indices.size()) continue;
    // Starts inside out, so the first vertex sets both corners, and a box that got no vertex
    // overlaps nothing.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
      const std::uint32_t v = list.indices[k];
      if (v >= list.vertices.size()) continue;
      lo = glm::min(lo, list.vertices[v].position);
      hi = glm::max(hi, list.vertices[v].position);
    }
    // The latest group like it that it can move back to: none drawn after that one overlaps it.
    int into = -1;
    // Take commands A, B, C where A and C are alike. If C is clear of B it joins A and two draws
    // remain; if it overlaps B it must stay on top, so it starts a third group.
    for (std::size_t g = groups.size(); g-- > 0;) {
      const Group& x = groups[g];
      // Likeness is tested before overlap because a command is appended behind its group's
      // members, so covering them is no obstacle.
      if (x.first->texture == c.texture && x.first->clip == c.clip &&
          x.first->alphaTexture == c.alphaTexture) {
        into = static_cast<int>(g);
        break;
      }
      if (overlaps(lo, hi, x.lo, x.hi)) break;
    }
    if (into < 0) {
      groups.push_back({&c, lo, hi});
      into = static_cast<int>(groups.size() - 1);
    }
    Group& g = groups[static_cast<std::size_t>(into)];
    g.lo = glm::min(g.lo, lo);
    g.hi = glm::max(g.hi, hi);
    groupOf[i] = into;
  }
  // The outputs must not be the list's own vectors, which are still read below.
  indices.clear();
  commands.clear();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    UIDrawCommand merged = *groups[g].first;
    merged.firstIndex = static_cast<std::uint32_t>(indices.size());
    // Going through the commands in list order keeps the drawing order within a group.
    for (std::size_t m = 0; m < list.commands.size(); ++m) {
      if (groupOf[m] != static_cast<int>(g)) continue;
      const UIDrawCommand& c = list.commands[m];
      indices.insert(indices.end(), list.indices.begin() + c.firstIndex,
                     list.indices.begin() + c.firstIndex + c.indexCount);
    }
    merged.indexCount = static_cast<std::uint32_t>(indices.size()) - merged.firstIndex;
    commands.push_back(merged);
  }
}

UIDrawSource::~UIDrawSource() {
  Unregister(this);
}

void UIDrawSource::Register(UIDrawSource* source) {
  auto& s = Sources();
  if (std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void UIDrawSource::Unregister(UIDrawSource* source) {
  std::erase(Sources(), source);
}

std::vector<UIDrawSource*> UIDrawSource::Sorted() {
  // Sorts a copy, so sources with equal sortingOrder stay in the order they were registered.
  auto s = Sources();
  std::stable_sort(s.begin(), s.end(),
                   [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
  return s;
}

}  // namespace tr
