#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace tr {
namespace {

// A PNG keeps the picture the right way up: row 0 of an Image is its bottom row, and comes back
// as the bottom row; the Image saved is left as it was.
TEST(Image, APngComesBackTheWayItWasSaved) {
  Image image(2, 3, Color(0.f, 0.f, 1.f, 1.f));
  image.SetPixel(0, 0, Color(1.f, 0.f, 0.f, 1.f));  // bottom left
  image.SetPixel(1, 2, Color(0.f, 1.f, 0.f, 1.f));  // top right
  const Image saved = image;
  const std::string file = (std::filesystem::temp_directory_path() / "tenring-image-test.png").string();
  std::string error;
  ASSERT_TRUE(Image::SavePng(file, image, error)) << error;
  EXPECT_EQ(image.rgba, saved.rgba);
  Image back;
  ASSERT_TRUE(Image::LoadFile(file, back, error)) << error;
  std::filesystem::remove(file);
  ASSERT_EQ(back.width, 2);
  ASSERT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, saved.rgba);
}

// Coverage saves as white with its alpha, and reads back so; a file that cannot be made is an error.
TEST(Image, ACoverageImageSavesAsWhiteWithItsAlphaAndAFailedSaveSaysSo) {
  Image coverage = Image::Alpha(3, 2);
  coverage.SetPixel(2, 1, Color(0.f, 0.f, 0.f, 1.f));
  const std::string file = (std::filesystem::temp_directory_path() / "tenring-coverage-test.png").string();
  std::string error;
  ASSERT_TRUE(Image::SavePng(file, coverage, error)) << error;
  Image back;
  ASSERT_TRUE(Image::LoadFile(file, back, error)) << error;
  std::filesystem::remove(file);
  ASSERT_EQ(back.format, Image::Format::Rgba8);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Pixel(x, y), coverage.Pixel(x, y)) << x << "," << y;
  EXPECT_FALSE(Image::SavePng("/nonexistent-folder/x.png", coverage, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace tr
