// Checks a screenshot of the game scene (shop panel closed) with the first pistol at known places, so that a
// weapon template that stops drawing, a lost bench lamp or missing controls fail the build. Usage:
// workbench_pixels PATH (a 1280x720 PNG).
#include "tests/app/PixelCheck.h"

using pixels::At;
using pixels::Count;
using pixels::Expect;

int main(int argc, char** argv) {
  tr::Image img;
  if (int status = pixels::Load(argc, argv, "workbench_pixels", img)) return status;
  auto dark = [](tr::Color c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; };
  const int grip = Count(img, 565, 420, 625, 500, dark);
  Expect(grip > 2500, "the pistol's black grip over the mat (" + std::to_string(grip) + " dark pixels)",
         At(img, 595, 460));
  const tr::Color mat = At(img, 640, 600);
  Expect(mat.g > mat.r + 0.1f && mat.g > 0.5f, "the green mat under the lamp", mat);
  const tr::Color wood = At(img, 960, 450);
  Expect(wood.r > 0.7f && wood.r > wood.b + 0.3f, "the bench top in the lamp's pool", wood);
  const tr::Color shot = At(img, 1140, 580);
  Expect(shot.r > 0.6f && shot.g < 0.35f, "the red SHOT button", shot);
  const int ammo = Count(img, 1090, 25, 1240, 85, pixels::White);
  Expect(ammo > 300, "the practice magazine's count (" + std::to_string(ammo) + " white pixels)",
         At(img, 1170, 55));
  auto gold = [](tr::Color c) { return c.r > 0.75f && c.g > 0.6f && c.b < 0.5f; };
  const int dials = Count(img, 33, 533, 320, 680, gold);
  Expect(dials > 800, "the trigger and hammer dials (" + std::to_string(dials) + " gold pixels)",
         At(img, 100, 590));
  return pixels::failures == 0 ? 0 : 1;
}
