/*
 * Loads, shares and builds textures, and tracks the GPU copies they leave behind. Loaded files
 * share a cache by path, while a recipe's texture is built on first use and held by its asset. A
 * dying texture queues its GPU names in a list that TakeReleased empties for its caller. Opacity
 * and whiteness are read from the pixels and remembered until the version changes.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace tr {
namespace {
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
  return cache;
}
// Never destroyed: textures held by other statics die after any function-local static would.
Texture::Released& ReleasedCopies() {
  static auto* released = new Texture::Released();
  return *released;
}
}  // namespace

Texture::~Texture() {
  // The address goes along only to tell which texture held the name: it dangles once this
  // destructor ends, so compare it but never read through it.
  if (gpuHandle) ReleasedCopies().emplace_back(gpuHandle, this);
  if (gpuLevelZeroHandle) ReleasedCopies().emplace_back(gpuLevelZeroHandle, this);
}

Texture::Released Texture::TakeReleased() {
  Released taken;
  // The swap leaves the shared list empty, so each queued name is handed out once.
  taken.swap(ReleasedCopies());
  return taken;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  Image image;
  std::string error;
  std::shared_ptr<Texture> texture;
  if (Image::LoadFile(Assets::Resolve(path).string(), image, error)) {
    texture = std::make_shared<Texture>(std::move(image), std::string(path));
  } else {
    LogError("Texture not loaded: " + error);
    texture = Placeholder();
  }
  // A failure is cached as well, so the placeholder stays for this path, with no second read or
  // log line, until ClearCache.
  cache.emplace(std::string(path), texture);
  return texture;
}

std::shared_ptr<Texture> Texture::White() {
  static auto white = std::make_shared<Texture>(Image(1, 1, Color(1.f)), "white");
  return white;
}

std::shared_ptr<Texture> Texture::Placeholder() {
  static auto magenta = std::make_shared<Texture>(Image(2, 2, Color(1.f, 0.f, 1.f, 1.f)), "placeholder");
  return magenta;
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height, std::string name) {
  // No pixels in memory: the camera draws them on the GPU.
  auto t = std::make_shared<Texture>(Image(), std::move(name));
  t->renderTarget = true;
  t->targetWidth = std::max(1, width);
  t->targetHeight = std::max(1, height);
  return t;
}

void Texture::Survey() const {
  // Versions start at 1 and the surveyed one at 0, so the first call always reads the pixels.
  if (surveyedVersion == imageVersion) return;
  surveyedVersion = imageVersion;
  opaque = white = !renderTarget && !pixels.Empty();
  // Stops at the first pixel that is not fully opaque. White may still be true at that point,
  // hence the last line that ties it to opaque.
  for (size_t i = 0; opaque && i + 3 < pixels.rgba.size(); i += 4) {
    opaque = pixels.rgba[i + 3] == 255;
    white = white && pixels.rgba[i] == 255 && pixels.rgba[i + 1] == 255 && pixels.rgba[i + 2] == 255;
  }
  white = white && opaque;
}

Color Texture::Ramp::At(float c) const {
  if (texels < 2) return from;
  // Colours sit at texel centres, so the blend starts half a texel in. With 2 texels, c = 0.25
  // gives from, 0.5 the midpoint and 0.75 to; beyond the centres the clamp holds the end colours.
  const float t = (c * static_cast<float>(texels) - 0.5f) / static_cast<float>(texels - 1);
  return glm::mix(from, to, std::clamp(t, 0.f, 1.f));
}

bool Texture::IsOpaque() const {
  Survey();
  return opaque;
}

bool Texture::IsWhite() const {
  Survey();
  return white;
}

void Texture::ClearCache() {
  // Textures held elsewhere live on; the next Load of a path reads its file again and gives a
  // separate texture.
  Cache().clear();
}

void GeneratedTexture::Fields(FieldVisitor& f) {
  f("kind", kind);
  f("width", width);
  f("height", height);
  f("seed", seed);
  f("scale", scale);
  f("block", block);
  f("vertical", vertical);
  f("repeat", repeat);
  f("colors", colors);
}

const std::shared_ptr<Texture>& GeneratedTexture::texture() {
  // Fields changed after the first call have no effect on the texture already built.
  if (built) return built;
  const int w = std::max(1, width), h = std::max(1, height);
  auto color = [&](size_t i, Color fallback) { return i < colors.size() ? colors[i] : fallback; };
  Image image;
  switch (kind) {
    case Kind::Solid:
      image = ImageGen::Solid(w, h, color(0, Color(1.f)));
      break;
    case Kind::Gradient:
      image = ImageGen::Gradient(w, h, color(0, Color(0, 0, 0, 1)), color(1, Color(1.f)), vertical);
      break;
    case Kind::Noise:
      image = ImageGen::Noise(w, h, static_cast<std::uint32_t>(seed), scale, color(0, Color(0, 0, 0, 1)),
                              color(1, Color(1.f)));
      break;
    case Kind::Camo:
      image = ImageGen::Camo(w, h, static_cast<std::uint32_t>(seed), colors, scale);
      break;
    case Kind::Stripes:
      image = ImageGen::Stripes(w, h, static_cast<std::uint32_t>(seed), colors, scale);
      break;
    case Kind::Digital:
      image = ImageGen::Digital(w, h, static_cast<std::uint32_t>(seed), colors, scale, block);
      break;
    case Kind::Disc:
      image = ImageGen::Disc(w, color(0, Color(1.f)), scale);
      break;
  }
  built = std::make_shared<Texture>(std::move(image), path());
  if (repeat) built->wrap = WrapMode::Repeat;
  // Only a clamped gradient gets a ramp, as a repeating one blends its end colours across the
  // seam. Its texel count is the size along the gradient's direction.
  if (kind == Kind::Gradient && !repeat)
    built->ramp =
        Texture::Ramp{color(0, Color(0, 0, 0, 1)), color(1, Color(1.f)), vertical, vertical ? h : w};
  return built;
}

void RegisterRenderAssets() {
  AssetCache::Register<GeneratedTexture>("GeneratedTexture");
}

}  // namespace tr
