/*
 * Turns authored paths into sprites. The ending decides the route: a .json path goes through
 * AssetCache and is cast to the asset type it holds, any other path is loaded as an image.
 * SpriteAsset creates its sprite on first request and keeps it, while SpriteRef stores what
 * Resolve found.
 */
#include "platform/ui/SpriteRef.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace tr::ui {
namespace {
bool IsDataAsset(const std::string& path) {
  // A bare ".json" is 5 characters long and so does not count as an asset path.
  return path.size() > 5 && path.ends_with(".json");
}

std::shared_ptr<Texture> TextureAt(const std::string& path, std::string& error) {
  if (!IsDataAsset(path)) return Texture::Load(path);
  auto loaded = AssetCache::Load(path);
  if (!loaded) {
    error = loaded.error;
    return nullptr;
  }
  auto generated = std::dynamic_pointer_cast<GeneratedTexture>(*loaded.value);
  if (!generated) {
    error = "asset " + path + " is not a GeneratedTexture";
    return nullptr;
  }
  return generated->texture();
}
}  // namespace

// An empty path clears the sprite and succeeds; a failed asset load leaves the previous sprite in
// place.
bool SpriteRef::Resolve(std::string& error) {
  if (path.empty()) {
    sprite.reset();
    return true;
  }
  if (IsDataAsset(path)) {
    auto loaded = AssetCache::Load(path);
    if (!loaded) {
      error = loaded.error;
      return false;
    }
    if (auto asset = std::dynamic_pointer_cast<SpriteAsset>(*loaded.value)) {
      sprite = asset->sprite();
      return true;
    }
    if (auto generated = std::dynamic_pointer_cast<GeneratedTexture>(*loaded.value)) {
      sprite = Sprite::Create(generated->texture());
      return true;
    }
    error = "asset " + path + " is neither a SpriteAsset nor a GeneratedTexture";
    return false;
  }
  sprite = Sprite::Load(path);
  return true;
}

const std::shared_ptr<Sprite>& SpriteAsset::sprite() {
  if (!built) {
    std::string error;
    auto tex = TextureAt(texture, error);
    if (!tex) {
      LogError("SpriteAsset " + path() + ": " + error);
      // The placeholder sprite is kept like a real one, so later calls neither retry nor log
      // again.
      tex = Texture::Placeholder();
    }
    // A rect of (0, 0, 64, 0) has no height and becomes -1 in all four components.
    const glm::vec4 r = rect.z > 0.f && rect.w > 0.f ? rect : glm::vec4(-1.f);
    built = Sprite::Create(std::move(tex), r, border);
  }
  return built;
}

// The field keeps pointers into ref, so ref must outlive it.
FieldValue MakeField(SpriteRef& ref) {
  return AssetField{&ref, &ref.path,
                    [](void* p, std::string& error) { return static_cast<SpriteRef*>(p)->Resolve(error); },
                    [](void* to, const void* from) {
                      *static_cast<SpriteRef*>(to) = *static_cast<const SpriteRef*>(from);
                    }};
}

}  // namespace tr::ui
