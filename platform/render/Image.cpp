/*
 * Holds pixels in memory, reads and writes image files, and generates patterns from noise. Pixel
 * and SetPixel convert between bytes and colours in 0 to 1 and hide the two formats from Sample
 * and the generators. Rows are stored bottom first while files want the top first, so loading
 * flips the picture and saving walks the rows backwards. The patterns rest on one chain: Hash
 * gives each lattice point a value, ValueNoise blends four of them, and Fractal sums three
 * octaves, which Noise uses as a blend factor and Camo, Digital and Stripes compare with
 * thresholds.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <stb_image.h>

namespace tr {
namespace {
// Clamping comes first because a value outside 0 to 255 would wrap in the cast. Rounding, not
// truncating, lets a byte survive Pixel followed by SetPixel.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Relies on unsigned arithmetic wrapping at 32 bits. Changing a constant changes each pattern
// generated from a given seed.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
// possible.
float Lattice(int x, int y, std::uint32_t seed) {
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                            0xffffffu) /
         static_cast<float>(0xffffff);
}
// Value noise in [0, 1], smooth between lattice points; wraps every `period` cells so it tiles.
float ValueNoise(float x, float y, std::uint32_t seed, int period) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The second % handles negative cells, where C++ gives a negative remainder: with period 4, cell
  // -1 becomes 3. The period must be at least 1.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  // This curve is flat at both ends, so neighbouring cells meet without a crease: 0.25 becomes
  // 0.15625, and 0.5 stays 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(wrap(x0), wrap(y0), seed), b = Lattice(wrap(x0 + 1), wrap(y0), seed);
  const float c = Lattice(wrap(x0), wrap(y0 + 1), seed), d = Lattice(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
float Fractal(float x, float y, std::uint32_t seed, int period) {
  float sum = 0.f, amp = 0.5f, norm = 0.f;
  for (int octave = 0; octave < 3; ++octave) {
    // Coordinates double with each octave, so the period doubles too and all three octaves repeat
    // at the same place. Each octave has its own seed, so they do not line up.
    sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 7919u, period << octave);
    norm += amp;
    x *= 2.f;
    y *= 2.f;
    amp *= 0.5f;
  }
  // The weights 0.5, 0.25 and 0.125 add up to 0.875; dividing by that brings the sum back to the
  // range 0 to 1.
  return sum / norm;
}
}  // namespace

Image::Image(int w, int h, Color fill)
    : width(w), height(h), rgba(static_cast<size_t>(std::max(0, w * h)) * 4) {
  for (int i = 0; i < w * h; ++i) {
    rgba[static_cast<size_t>(i) * 4 + 0] = ToByte(fill.r);
    rgba[static_cast<size_t>(i) * 4 + 1] = ToByte(fill.g);
    rgba[static_cast<size_t>(i) * 4 + 2] = ToByte(fill.b);
    rgba[static_cast<size_t>(i) * 4 + 3] = ToByte(fill.a);
  }
}

Image Image::Alpha(int w, int h) {
  // Starts from the default constructor, as the sized one would allocate four bytes a pixel.
  Image image;
  image.width = w;
  image.height = h;
  image.format = Format::Alpha8;
  image.rgba.assign(static_cast<size_t>(std::max(0, w * h)), 0);
  return image;
}

Color Image::Pixel(int x, int y) const {
  // Must precede the clamps, whose upper bound would be -1 for an empty image, below the lower
  // one.
  if (Empty()) return Color(0.f);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  if (format == Format::Alpha8) return {1.f, 1.f, 1.f, rgba[at] / 255.f};
  const std::uint8_t* p = &rgba[at * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Image::SetPixel(int x, int y, Color c) {
  // Unlike Pixel, which clamps, writing outside the image does nothing.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  if (format == Format::Alpha8) {
    rgba[at] = ToByte(c.a);
    return;
  }
  std::uint8_t* p = &rgba[at * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Image::Sample(float u, float v) const {
  if (Empty()) return Color(0.f);
  // The half pixel puts whole numbers at pixel centres: at width 4, u = 0.125 gives x = 0, exactly
  // column 0. At u = 0, x is -0.5 and Pixel clamps column -1 to 0, so the edge colour holds.
  const float x = std::clamp(u, 0.f, 1.f) * static_cast<float>(width) - 0.5f;
  const float y = std::clamp(v, 0.f, 1.f) * static_cast<float>(height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const Color a = Pixel(x0, y0), b = Pixel(x0 + 1, y0), c = Pixel(x0, y0 + 1), d = Pixel(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width) * static_cast<size_t>(BytesPerPixel());
  // Swaps pairs from the outside in; with height 5, rows 0 and 4 then 1 and 3 change places and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
}

bool Image::LoadFile(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file has; n receives the file's own count and is not
  // needed. On failure out is left untouched.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    error = "cannot read image " + path + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
            ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  out.FlipVertically();  // files store the top row first
  return true;
}

namespace {
// Rows of a band read at once: few enough to keep a frame's copy out of memory (a screenshot of
// 1280x720 held two of 4 MB with one), enough that reading stays cheap.
constexpr int PNG_BAND_ROWS = 32;

// Writes width x height RGBA rows from the top, a band at a time, so that no copy of the whole
// picture, encoded or not, is held. Only plain data lives here, as libpng reports errors by
// longjmp; band holds PNG_BAND_ROWS rows.
bool WritePngRows(std::FILE* file, int width, int height, const Image::ReadRows& read, std::uint8_t* band) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call jumps back here, and the structures are freed. png and info
  // are not changed after setjmp, so their values still hold after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t row = static_cast<size_t>(width) * 4;
  // Bands are counted from the top: height 70 gives rows 38 to 69, then 6 to 37, then 0 to 5.
  // Within the band the lowest row comes first, hence the inner loop runs down.
  for (int top = height; top > 0; top -= PNG_BAND_ROWS) {
    const int bottom = top > PNG_BAND_ROWS ? top - PNG_BAND_ROWS : 0;
    read(bottom, top - bottom, band);
    for (int y = top - 1; y >= bottom; --y) png_write_row(png, band + static_cast<size_t>(y - bottom) * row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool Image::SavePng(const std::string& path, int width, int height, const ReadRows& read,
                    std::string& error) {
  // Set in advance so that each failing return carries it; success clears it at the end.
  error = "cannot write " + path;
  if (width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Owned here and not in WritePngRows, where a longjmp could skip the vector's destructor.
  std::vector<std::uint8_t> band(static_cast<size_t>(width) * 4 * PNG_BAND_ROWS);
  const bool written = WritePngRows(file, width, height, read, band.data());
  // Closing flushes the last buffered bytes, so a full disk may show up just here. It runs whether
  // or not the writing succeeded, and a partial file is then removed.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(path.c_str());
    return false;
  }
  error.clear();
  return true;
}

bool Image::SavePng(const std::string& path, const Image& image, std::string& error) {
  const size_t width = static_cast<size_t>(std::max(0, image.width));
  const size_t bytes = static_cast<size_t>(image.BytesPerPixel());
  return SavePng(
      path, image.width, image.height,
      [&](int bottom, int count, std::uint8_t* rgba) {
        // The output advances four bytes a pixel even when the source has one: an Alpha8 row of
        // 100 bytes becomes 400, white with that alpha, as Pixel reads it.
        for (int y = bottom; y < bottom + count; ++y, rgba += width * 4) {
          const std::uint8_t* src = &image.rgba[static_cast<size_t>(y) * width * bytes];
          if (image.format == Format::Rgba8) {
            std::memcpy(rgba, src, width * 4);
            continue;
          }
          for (size_t x = 0; x < width; ++x) {
            rgba[x * 4] = rgba[x * 4 + 1] = rgba[x * 4 + 2] = 255;
            rgba[x * 4 + 3] = src[x];
          }
        }
      },
      error);
}

Image ImageGen::Solid(int w, int h, Color c) {
  return Image(w, h, c);
}

Image ImageGen::Gradient(int w, int h, Color from, Color to, bool vertical) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by the size less one makes the last pixel exactly `to`: five pixels get 0, 0.25,
      // 0.5, 0.75 and 1. A single pixel gets `from`.
      const float t = vertical ? (h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.f)
                               : (w > 1 ? static_cast<float>(x) / static_cast<float>(w - 1) : 0.f);
      img.SetPixel(x, y, glm::mix(from, to, t));
    }
  return img;
}

Image ImageGen::Noise(int w, int h, std::uint32_t seed, float scale, Color from, Color to) {
  Image img(w, h);
  const float s = std::max(1.f, scale);
  // Counts noise cells across the width: 256 pixels at scale 32 make 8. The left and right edges
  // join when the width is a whole multiple of the scale. The same period serves y.
  const int period = std::max(1, static_cast<int>(std::round(static_cast<float>(w) / s)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixel(
          x, y,
          glm::mix(from, to, Fractal(static_cast<float>(x) / s, static_cast<float>(y) / s, seed, period)));
  return img;
}

namespace {
// The colour of Camo's blotch layers at a point: the last layer whose noise passes its threshold.
size_t CamoLayer(float x, float y, std::uint32_t seed, size_t layers, int period) {
  // Zero stands for the base colour. Later layers override earlier ones, and their thresholds
  // rise, 0.54 for layer 1 and 0.58 for layer 3, so higher ones cover less.
  size_t found = 0;
  for (size_t layer = 1; layer < layers; ++layer) {
    const float n = Fractal(x, y, seed + static_cast<std::uint32_t>(layer) * 104729u, period);
    if (n > 0.52f + 0.02f * static_cast<float>(layer)) found = layer;
  }
  return found;
}
Color Base(const std::vector<Color>& colors) {
  return colors.empty() ? Color(0.5f, 0.5f, 0.5f, 1.f) : colors[0];
}
int Period(int w, float s) {
  return std::max(1, static_cast<int>(std::round(static_cast<float>(w) / s)));
}
}  // namespace

Image ImageGen::Camo(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale) {
  // The base fills the image first, so layer 0 needs no write. With no colours or just one,
  // CamoLayer returns 0 and the plain fill remains.
  Image img(w, h, Base(colors));
  const float s = std::max(1.f, scale);
  const int period = Period(w, s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (const size_t layer =
              CamoLayer(static_cast<float>(x) / s, static_cast<float>(y) / s, seed, colors.size(), period))
        img.SetPixel(x, y, colors[layer]);
  return img;
}

Image ImageGen::Digital(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale,
                        int block) {
  Image img(w, h, Base(colors));
  const float s = std::max(1.f, scale);
  const int period = Period(w, s);
  const int b = std::max(1, block);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The block's centre decides its colour.
      const float bx = (static_cast<float>(x / b) + 0.5f) * static_cast<float>(b);
      // With blocks of 4, y from 4 to 7 shares the centre 6, so the whole block gets one colour.
      const float by = (static_cast<float>(y / b) + 0.5f) * static_cast<float>(b);
      if (const size_t layer = CamoLayer(bx / s, by / s, seed, colors.size(), period))
        img.SetPixel(x, y, colors[layer]);
    }
  return img;
}

Image ImageGen::Stripes(int w, int h, std::uint32_t seed, const std::vector<Color>& colors, float scale) {
  Image img(w, h, Base(colors));
  // Without a second colour there are no inks, and the remainder by inks below would divide by
  // zero.
  if (colors.size() < 2) return img;
  const float s = std::max(1.f, scale);
  const int bands = Period(h, s);
  const int period = Period(w, s);
  const size_t inks = colors.size() - 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) / s, fy = static_cast<float>(y) / s;
      // The bands run along x, bent up and down by noise, so they tile in both directions.
      const float bend = (Fractal(fx * 0.5f, fy * 0.5f, seed, std::max(1, period / 2)) - 0.5f) * 1.6f;
      // Height in bands, shifted by up to 0.8 of a band: with 4 bands over 128 rows, y = 48 and a
      // bend of 0.2 give 1.7, which is band 1 at 0.7 along.
      const float v = static_cast<float>(y) * static_cast<float>(bands) / static_cast<float>(h) + bend;
      const float band = std::floor(v);
      const float along = v - band;
      // Thickness swells and tapers along the band; where it falls below zero the band breaks.
      const float thick = Fractal(fx, fy, seed + 7u, period) * 0.9f - 0.12f;
      // thick lies between -0.12 and 0.78, so some base colour remains between neighbouring bands.
      if (along < thick) {
        // Bending can push band below 0 or past the last. With 4 bands, -1 becomes 3, so the
        // bottom edge continues the top band's ink.
        const auto index = static_cast<size_t>(static_cast<long>(band) % static_cast<long>(bands) +
                                               static_cast<long>(bands)) %
                           inks;
        img.SetPixel(x, y, colors[1 + index]);
      }
    }
  return img;
}

Image ImageGen::Disc(int size, Color c, float softness) {
  // The corners carry the disc's colour at zero alpha, so filtering across the rim brings in no
  // other colour.
  Image img(size, size, Color(c.r, c.g, c.b, 0.f));
  const float r = static_cast<float>(size) * 0.5f;
  const float soft = std::max(0.5f, softness);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d =
          glm::length(glm::vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r));
      // Alpha falls to zero at the radius over the last soft pixels: with size 16 and softness 2,
      // distance 6 gives 1, 7 gives 0.5 and 8 gives 0. The minimum of 0.5 above keeps the divisor
      // from being zero.
      const float a = std::clamp((r - d) / soft, 0.f, 1.f);
      img.SetPixel(x, y, Color(c.r, c.g, c.b, c.a * a));
    }
  return img;
}

}  // namespace tr
