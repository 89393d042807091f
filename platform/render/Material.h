#pragma once
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/render/Texture.h"
#include "platform/res/DataAsset.h"

namespace tr {

enum class RenderMode { Opaque, Transparent, Additive };

// How a surface looks: a colour times an optional texture, lit per pixel unless unlit, plus an
// emission colour that light does not change. Authored inside a renderer:
//   "material": {"color": "#C0C0C0", "texture": "textures/camo-wood.json", "renderMode": "Transparent"}
// The colour's alpha is the opacity of Transparent surfaces.
struct Material {
  Color color{1.f};
  std::string mainTexture;             // a PNG by asset path
  AssetRef<GeneratedTexture> texture;  // a generated texture; wins over mainTexture
  glm::vec2 textureScale{1.f};         // texture repeats per uv unit
  Color emission{0.f, 0.f, 0.f, 1.f};
  RenderMode renderMode = RenderMode::Opaque;
  bool unlit = false;
  float specular = 0.25f;  // strength of the highlight
  float shininess = 32.f;  // Blinn-Phong exponent

  void Fields(FieldVisitor& f) {
    f("color", color);
    f("mainTexture", mainTexture);
    f("texture", texture);
    f("textureScale", textureScale);
    f("emission", emission);
    f("renderMode", renderMode);
    f("unlit", unlit);
    f("specular", specular);
    f("shininess", shininess);
  }

  // The texture to sample: one set in code, else the generated one, else the file; null draws the
  // colour alone.
  const Texture* ResolvedTexture() const {
    if (override) return override.get();
    if (texture) return texture->texture().get();
    if (mainTexture.empty()) return nullptr;
    if (loadedPath != mainTexture) {
      loaded = Texture::Load(mainTexture);
      loadedPath = mainTexture;
    }
    return loaded.get();
  }
  void SetTexture(std::shared_ptr<Texture> t) { override = std::move(t); }
  bool IsTransparent() const { return renderMode != RenderMode::Opaque; }

 private:
  std::shared_ptr<Texture> override;
  mutable std::shared_ptr<Texture> loaded;
  mutable std::string loadedPath;
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::RenderMode> {
  static constexpr std::array names{"Opaque", "Transparent", "Additive"};
};
