/*
 * Checks that MergeDisjointCommands joins commands of the same texture and clip when nothing drawn
 * between them overlaps the one that moves. Quads go into a UIDrawList as separate commands, the
 * merge writes new index and command lists, and the result is read back as strings of quad
 * numbers.
 */
#include "platform/render/UIDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tr::test {
namespace {

// A quad of the texture named by a letter, each its own command in the list.
struct Quad {
  char texture;
  glm::vec2 lo, hi;
  glm::vec4 clip{0.f, 0.f, -1.f, -1.f};
};

TEST(MergeDisjointCommands, JoinsLikeCommandsThatNothingBetweenOverlaps) {
  const Texture b(Image(1, 1), "b"), c(Image(1, 1), "c");
  // Indexed by letter from 'a', so 'a' is a quad without a texture.
  const Texture* const textures[] = {nullptr, &b, &c};
  const glm::vec4 clip(0, 0, 50, 50);
  struct Case {
    const char* name;
    std::vector<Quad> quads;
    // "02" means that quads 0 and 2 share a command. In the last case quad 4 can pass quad 3 to
    // join quad 2, but the large quad 1 keeps both from reaching quad 0.
    std::vector<std::string> calls;  // the merged commands' quads, by index in quads
  } cases[] = {
      {"apart: the later one moves back",
       {{'a', {0, 0}, {10, 10}}, {'b', {20, 0}, {30, 10}}, {'a', {40, 0}, {50, 10}}},
       {"02", "1"}},
      {"over the one between: kept in order",
       {{'a', {0, 0}, {10, 10}}, {'b', {20, 0}, {30, 10}}, {'a', {25, 5}, {35, 15}}},
       {"0", "1", "2"}},
      {"sharing an edge only",
       {{'a', {0, 0}, {10, 10}}, {'b', {10, 0}, {20, 10}}, {'a', {20, 0}, {30, 10}}},
       {"02", "1"}},
      {"another clip is another call",
       {{'a', {0, 0}, {10, 10}}, {'b', {20, 0}, {30, 10}}, {'a', {40, 0}, {50, 10}, clip}},
       {"0", "1", "2"}},
      {"blocked further back: joins the nearer like one",
       {{'a', {0, 0}, {10, 10}},
        {'b', {0, 0}, {100, 100}},
        {'a', {20, 20}, {30, 30}},
        {'c', {60, 0}, {70, 10}},
        {'a', {40, 40}, {50, 50}}},
       {"0", "1", "24", "3"}},
  };
  for (const Case& test : cases) {
    UIDrawList list;
    for (const Quad& q : test.quads) {
      const Color white(1.f);
      const UIVertex corners[4] = {{q.lo, {0, 0}, white},
                                   {{q.hi.x, q.lo.y}, {1, 0}, white},
                                   {q.hi, {1, 1}, white},
                                   {{q.lo.x, q.hi.y}, {0, 1}, white}};
      // Each quad its own command, even next to a like one.
      list.commands.push_back({});
      // The new command has to start where the next indices will be written.
      list.commands.back().firstIndex = static_cast<std::uint32_t>(list.indices.size());
      list.AddQuad(corners, textures[q.texture - 'a'], q.clip);
    }
    // Drops commands that received no indices, so the merge sees just those that draw a quad.
    std::erase_if(list.commands, [](const UIDrawCommand& d) { return d.indexCount == 0; });
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    MergeDisjointCommands(list, indices, commands);
    std::vector<std::string> calls;
    for (const UIDrawCommand& d : commands) {
      std::string quads;
      // A quad has six indices and four vertices, so the first index divided by four is its
      // number: 8 / 4 = 2. One digit is enough for up to ten quads.
      for (std::uint32_t k = d.firstIndex; k < d.firstIndex + d.indexCount; k += 6)
        quads += static_cast<char>('0' + indices[k] / 4);
      calls.push_back(quads);
    }
    EXPECT_EQ(calls, test.calls) << test.name;
  }
}

}  // namespace
}  // namespace tr::test
