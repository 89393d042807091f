#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace tr {

// Pixels in memory, row 0 at the bottom (as textures are sampled: v = 0 is the bottom): RGBA8,
// or alpha alone for coverage (glyphs), which reads as white with that alpha and takes a
// quarter of the memory, here and on the GPU.
struct Image {
  enum class Format { Rgba8, Alpha8 };
  int width = 0;
  int height = 0;
  Format format = Format::Rgba8;
  std::vector<std::uint8_t> rgba;  // BytesPerPixel() a pixel, in that format's order

  Image() = default;
  Image(int w, int h, Color fill = Color(0.f));
  // Coverage only, every pixel transparent.
  static Image Alpha(int w, int h);
  int BytesPerPixel() const { return format == Format::Alpha8 ? 1 : 4; }
  bool Empty() const { return width <= 0 || height <= 0; }
  Color Pixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, Color c);
  // Bilinear sample at normalised (u, v), clamped.
  Color Sample(float u, float v) const;
  void FlipVertically();

  // Reads a PNG (or anything stb_image reads); an error text names the path.
  static bool LoadFile(const std::string& path, Image& out, std::string& error);
  static bool SavePng(const std::string& path, const Image& image, std::string& error);
  // The same for an RGBA picture that is not in memory whole: read(bottom, count, rgba) fills
  // rows bottom to bottom + count - 1 (row 0 at the bottom), a band of at most a few dozen rows
  // at a time, top band first.
  using ReadRows = std::function<void(int bottom, int count, std::uint8_t* rgba)>;
  static bool SavePng(const std::string& path, int width, int height, const ReadRows& read,
                      std::string& error);
};

// Procedural images, so that the game needs no downloaded art. Deterministic for a seed.
struct ImageGen {
  static Image Solid(int w, int h, Color c);
  static Image Gradient(int w, int h, Color from, Color to, bool vertical);
  // Smooth value noise between two colours; scale is the feature size in pixels.
  static Image Noise(int w, int h, std::uint32_t seed, float scale, Color from, Color to);
  // Camouflage blotches: layered thresholded noise, one layer per colour after the first.
  static Image Camo(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale);
  // Tiger stripes: wavy bands of colours[1..] (in turn) across colours[0], about scale pixels
  // apart, thick and thin along their length. Tiles when the height is a multiple of scale.
  static Image Stripes(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale);
  // Digital camouflage: Camo's blotches sampled on a grid of square blocks of `block` pixels,
  // so every edge is a pixel step.
  static Image Digital(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale,
                       int block);
  // A circle of the colour on transparency (dots, round buttons, target rings).
  static Image Disc(int size, Color c, float softness);
};

}  // namespace tr
