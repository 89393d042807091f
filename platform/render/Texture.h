#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Image.h"
#include "platform/res/DataAsset.h"

namespace tr {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// A texture: its pixels stay in memory (hit filters read them), and the renderer uploads them
// to the GPU when it first draws them or after they change.
class Texture {
 public:
  explicit Texture(Image image, std::string name = {})
      : pixels(std::move(image)), textureName(std::move(name)) {}
  // Its GPU copy, if any, goes back to the cache that made it (GLTextureCache takes it up).
  ~Texture();
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  // A PNG by asset path ("ui/button.png"), cached per path. A file that cannot be read logs its
  // path once and gives the magenta placeholder, so the game keeps running.
  static std::shared_ptr<Texture> Load(std::string_view path);
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> Placeholder();
  // A texture a camera draws into (Camera::targetTexture): its pixels live on the GPU only, so
  // image() is empty and hit filters see nothing.
  static std::shared_ptr<Texture> RenderTarget(int width, int height, std::string name = "render target");
  bool IsRenderTarget() const { return renderTarget; }
  static void ClearCache();

  int width() const { return renderTarget ? targetWidth : pixels.width; }
  int height() const { return renderTarget ? targetHeight : pixels.height; }
  const std::string& name() const { return textureName; }
  const Image& image() const { return pixels; }
  Color GetPixel(int x, int y) const { return pixels.Pixel(x, y); }
  Color GetPixelBilinear(float u, float v) const { return pixels.Sample(u, v); }
  void SetImage(Image image) {
    pixels = std::move(image);
    ++imageVersion;
  }
  std::uint64_t version() const { return imageVersion; }
  // Every pixel fully opaque, so that it hides whatever it is drawn over; a render target's
  // pixels are unknown here and count as not. Worked out once per version of the pixels.
  bool IsOpaque() const;
  // Every pixel opaque white: drawn tinted, it shows the tint alone.
  bool IsWhite() const;
  // A texture that is a linear ramp from one colour to another across it (from at u or v = 0,
  // to at 1, with clamped edges): a drawer may colour its corners by it instead of sampling it.
  struct Ramp {
    Color from, to;
    bool vertical = true;  // along v; else along u
    int texels = 2;        // along the ramp
    // What a bilinear lookup at this u or v gives.
    Color At(float c) const;
  };
  std::optional<Ramp> ramp;
  // The pixels to change in place, for an owner that keeps no copy of its own; MarkChanged hands
  // the changes to the renderer.
  Image& EditImage() { return pixels; }
  void MarkChanged() { ++imageVersion; }

  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  // Bilinear textures get a mipmap chain on upload, unless they are only ever drawn about their
  // own size (the glyph atlas, changed and uploaded again as text appears).
  bool mipmaps = true;

  // The renderer's GPU copy; 0 until uploaded.
  mutable unsigned gpuHandle = 0;
  mutable std::uint64_t gpuVersion = 0;
  // A copy without mip levels, for the UI and particles when the texture has them.
  mutable unsigned gpuLevelZeroHandle = 0;
  mutable std::uint64_t gpuLevelZeroVersion = 0;

  // GPU copies whose textures are gone, as (GL name, the texture that held it); taken by the
  // cache, which deletes those it made.
  using Released = std::vector<std::pair<unsigned, const Texture*>>;
  static Released TakeReleased();

 private:
  Image pixels;
  std::string textureName;
  std::uint64_t imageVersion = 1;
  bool renderTarget = false;
  int targetWidth = 0, targetHeight = 0;
  // What IsOpaque and IsWhite found, for this version of the pixels.
  void Survey() const;
  mutable std::uint64_t surveyedVersion = 0;
  mutable bool opaque = false, white = false;
};

// A texture made from a recipe in a data asset, so the game needs no downloaded art:
// {"type": "GeneratedTexture", "fields": {"kind": "Camo", "width": 256, "height": 256, "seed": 7,
//  "scale": 24, "colors": ["#4B5320", "#6B8E23", "#2F3A1A"]}}
// "block" is the pixel size of Digital's squares.
class GeneratedTexture : public DataAsset {
 public:
  enum class Kind { Solid, Gradient, Noise, Camo, Disc, Stripes, Digital };
  Kind kind = Kind::Solid;
  int width = 64;
  int height = 64;
  int seed = 1;
  float scale = 16.f;
  int block = 8;
  bool vertical = true;
  bool repeat = false;
  std::vector<Color> colors;

  void Fields(FieldVisitor& f) override;
  // Built on first use.
  const std::shared_ptr<Texture>& texture();

 private:
  std::shared_ptr<Texture> built;
};

// Registers the render module's data-asset types.
void RegisterRenderAssets();

}  // namespace tr

template <>
struct tr::EnumNames<tr::GeneratedTexture::Kind> {
  static constexpr std::array names{"Solid", "Gradient", "Noise", "Camo", "Disc", "Stripes", "Digital"};
};
