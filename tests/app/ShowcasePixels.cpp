// Checks a screenshot of the showcase scene at known places, so that a broken renderer, a lost
// light or missing text fails the build. Usage: showcase_pixels PATH (a 1280x720 PNG).
#include "tests/app/PixelCheck.h"

using pixels::At;
using pixels::Count;
using pixels::Expect;

int main(int argc, char** argv) {
  tr::Image img;
  if (int status = pixels::Load(argc, argv, "showcase_pixels", img)) return status;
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
  const auto white = pixels::White;
  const int title = Count(img, 80, 45, 390, 88, white);
  Expect(title > 300, "title text drawn (" + std::to_string(title) + " white pixels)", At(img, 100, 66));
  const int chinese = Count(img, 120, 175, 235, 205, white);
  Expect(chinese > 60, "Chinese text drawn (" + std::to_string(chinese) + " white pixels)",
         At(img, 150, 190));
  const int russian = Count(img, 140, 140, 360, 170, white);
  Expect(russian > 60, "Russian text drawn (" + std::to_string(russian) + " white pixels)",
         At(img, 150, 155));
  return pixels::failures == 0 ? 0 : 1;
}
