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

}  // namespace
}  // namespace tr
