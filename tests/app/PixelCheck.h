#pragma once
// What the screenshot checkers share: reading a 1280x720 PNG and reporting each check on a line.
#include <cstdio>
#include <string>

#include "platform/render/Image.h"

namespace pixels {

inline int failures = 0;

// Coordinates are given from the top left, as an image viewer shows them.
inline tr::Color At(const tr::Image& img, int x, int yFromTop) {
  return img.Pixel(x, img.height - 1 - yFromTop);
}

inline void Expect(bool ok, const std::string& what, tr::Color c) {
  std::printf("%s %-48s (%.2f, %.2f, %.2f)\n", ok ? "ok  " : "FAIL", what.c_str(), c.r, c.g, c.b);
  if (!ok) ++failures;
}

// How many pixels of the box satisfy pred.
template <class Pred>
int Count(const tr::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += pred(At(img, x, y)) ? 1 : 0;
  return n;
}

// Loads argv[1], a 1280x720 PNG; 0 when it is ready to check, else the exit status.
inline int Load(int argc, char** argv, const char* program, tr::Image& img) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", program);
    return 2;
  }
  std::string error;
  if (!tr::Image::LoadFile(argv[1], img, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (img.width != 1280 || img.height != 720) {
    std::fprintf(stderr, "expected 1280x720, got %dx%d\n", img.width, img.height);
    return 1;
  }
  return 0;
}

inline bool White(tr::Color c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

}  // namespace pixels
