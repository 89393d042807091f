// Checks a screenshot of the showcase scene at known places, so that a broken renderer, a lost
// light or missing text fails the build. Usage: showcase_pixels PATH (a 1280x720 PNG).
#include <cstdio>
#include <string>

#include "platform/render/Image.h"

namespace {
int failures = 0;

// Coordinates are given from the top left, as an image viewer shows them.
tr::Color At(const tr::Image& img, int x, int yFromTop) { return img.Pixel(x, img.height - 1 - yFromTop); }

void Expect(bool ok, const std::string& what, tr::Color c) {
  std::printf("%s %-48s (%.2f, %.2f, %.2f)\n", ok ? "ok  " : "FAIL", what.c_str(), c.r, c.g, c.b);
  if (!ok) ++failures;
}

// How many pixels of the box are nearly white, or strongly of one hue.
template <class Pred>
int Count(const tr::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += pred(At(img, x, y)) ? 1 : 0;
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: showcase_pixels PATH\n");
    return 2;
  }
  tr::Image img;
  std::string error;
  if (!tr::Image::LoadFile(argv[1], img, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (img.width != 1280 || img.height != 720) {
    std::fprintf(stderr, "expected 1280x720, got %dx%d\n", img.width, img.height);
    return 1;
  }
  const tr::Color wall = At(img, 1150, 120);
  Expect(wall.r > 0.04f && wall.r < 0.45f && wall.b >= wall.r - 0.05f, "background: the dim back wall", wall);
  const tr::Color pool = At(img, 640, 440);
  Expect(pool.r > 0.5f && pool.r > pool.b + 0.2f, "the floor in the spot light's pool", pool);
  const tr::Color shade = At(img, 1180, 680);
  Expect(pool.r > shade.r + 0.25f, "the pool is brighter than the floor outside it", shade);
  const tr::Color crate = At(img, 500, 355);
  Expect(crate.g > crate.b && crate.g > 0.12f, "the camouflage crate, lit", crate);
  const tr::Color button = At(img, 110, 290);
  Expect(button.r > 0.6f && button.g < 0.45f, "the red button", button);
  auto white = [](tr::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  const int title = Count(img, 80, 45, 390, 88, white);
  Expect(title > 300, "title text drawn (" + std::to_string(title) + " white pixels)", At(img, 100, 66));
  const int chinese = Count(img, 120, 175, 235, 205, white);
  Expect(chinese > 60, "Chinese text drawn (" + std::to_string(chinese) + " white pixels)", At(img, 150, 190));
  const int russian = Count(img, 140, 140, 360, 170, white);
  Expect(russian > 60, "Russian text drawn (" + std::to_string(russian) + " white pixels)", At(img, 150, 155));
  return failures == 0 ? 0 : 1;
}
