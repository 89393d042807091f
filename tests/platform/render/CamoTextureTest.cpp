#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/res/Assets.h"
#include "platform/res/DataAsset.h"

namespace tr {
namespace {

struct Look {
  glm::vec3 mean{0.f};
  float edges = 0.f;  // share of horizontal neighbours that differ
  float steps = 0.f;  // share of those changes that fall on an 8-pixel block edge
};

Look LookOf(const Image& img) {
  Look look;
  int changes = 0, onGrid = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Color c = img.Pixel(x, y);
      look.mean += glm::vec3(c.r, c.g, c.b);
      if (x + 1 < img.width && img.Pixel(x + 1, y) != c) {
        ++changes;
        if ((x + 1) % 8 == 0) ++onGrid;
      }
    }
  const float n = static_cast<float>(img.width * img.height);
  look.mean /= n;
  look.edges = static_cast<float>(changes) / n;
  look.steps = changes ? static_cast<float>(onGrid) / static_cast<float>(changes) : 0.f;
  return look;
}

// The six camouflages a player picks from: each builds the same pixels every time, and no two
// look alike (their average colours or their patterns differ clearly).
TEST(CamoTextures, TheSixAreDeterministicAndDistinct) {
  RegisterRenderAssets();
  const auto root = Assets::FindRoot("", "");
  ASSERT_TRUE(root) << root.error;
  Assets::SetRoot(*root.value);
  const std::array<const char*, 6> names = {"woodland", "desert", "urban", "tiger", "digital", "snow"};
  std::vector<Look> looks;
  for (const char* name : names) {
    const std::string path = std::string("textures/camo-") + name + ".json";
    AssetCache::Clear();
    auto asset = AssetCache::Get<GeneratedTexture>(path);
    ASSERT_NE(asset, nullptr) << path;
    const Image first = asset->texture()->image();
    AssetCache::Clear();
    const Image again = AssetCache::Get<GeneratedTexture>(path)->texture()->image();
    EXPECT_EQ(first.rgba, again.rgba) << path << " changes between builds";
    EXPECT_EQ(asset->texture()->wrap, WrapMode::Repeat) << path;
    looks.push_back(LookOf(first));
    EXPECT_GT(looks.back().edges, 0.01f) << path << " has no pattern";
  }
  AssetCache::Clear();
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b) {
      const float colour = glm::length(looks[a].mean - looks[b].mean);
      const float pattern = std::abs(looks[a].steps - looks[b].steps);
      EXPECT_TRUE(colour > 0.08f || pattern > 0.3f)
          << names[a] << " and " << names[b] << " look alike: colour " << colour << ", pattern " << pattern;
    }
  // The digital pattern changes colour only on its block grid.
  EXPECT_FLOAT_EQ(looks[4].steps, 1.f);
}

// The stripe and block kinds, like the others, depend on their seed and nothing else.
TEST(CamoTextures, StripesAndBlocksFollowTheirSeed) {
  const std::vector<Color> colors = {Color(0.8f, 0.6f, 0.2f, 1), Color(0.1f, 0.1f, 0.1f, 1),
                                     Color(0.4f, 0.3f, 0.1f, 1)};
  EXPECT_EQ(ImageGen::Stripes(64, 64, 3, colors, 16).rgba, ImageGen::Stripes(64, 64, 3, colors, 16).rgba);
  EXPECT_NE(ImageGen::Stripes(64, 64, 3, colors, 16).rgba, ImageGen::Stripes(64, 64, 4, colors, 16).rgba);
  EXPECT_EQ(ImageGen::Digital(64, 64, 3, colors, 16, 4).rgba,
            ImageGen::Digital(64, 64, 3, colors, 16, 4).rgba);
  EXPECT_NE(ImageGen::Digital(64, 64, 3, colors, 16, 4).rgba,
            ImageGen::Digital(64, 64, 4, colors, 16, 4).rgba);
  // One colour: nothing to draw on the base.
  const Image plain = ImageGen::Stripes(8, 8, 1, {Color(0.5f, 0.5f, 0.5f, 1)}, 4);
  EXPECT_EQ(plain.rgba, Image(8, 8, Color(0.5f, 0.5f, 0.5f, 1)).rgba);
}

}  // namespace
}  // namespace tr
