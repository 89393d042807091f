#pragma once
#include <unordered_map>

#include "platform/render/Texture.h"

namespace tr {

// GPU copies of textures, uploaded when first bound and again when their image changed
// (Texture::gpuVersion behind version()). A handle is trusted only if this cache made it for that
// very texture, so that handles left by an earlier GL context are never used.
class GLTextureCache {
 public:
  GLTextureCache() = default;
  ~GLTextureCache();
  GLTextureCache(const GLTextureCache&) = delete;
  GLTextureCache& operator=(const GLTextureCache&) = delete;

  // Binds t (white when null) to the active texture unit.
  void Bind(const Texture* t);
  // t's GL name, made (and its pixels uploaded) if need be; leaves it bound.
  unsigned Name(const Texture* t);
  void Release();
  int uploads() const { return uploadCount; }

 private:
  std::unordered_map<unsigned, const Texture*> owners;  // GL name -> the texture it holds
  int uploadCount = 0;
};

}  // namespace tr
