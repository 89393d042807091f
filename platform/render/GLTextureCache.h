#pragma once
#include <cstdint>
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
  // The same, for draws that show a texture at about its own size (the UI, particles): a texture
  // with mip levels is bound as a second copy with level 0 alone. llvmpipe makes such a draw wait
  // until the frame so far is shaded when the texture it samples has mip levels (measured with
  // Mesa 22.3; the 3D passes' draws do not wait for it).
  void BindLevelZero(const Texture* t);
  // t's GL name, made (and its pixels uploaded) if need be; leaves it bound.
  unsigned Name(const Texture* t);
  void Release();
  int uploads() const { return uploadCount; }

 private:
  // The GL name in handle, made and filled from t if need be, with or without mip levels.
  unsigned Upload(const Texture* t, unsigned& handle, std::uint64_t& version, bool levels);
  std::unordered_map<unsigned, const Texture*> owners;  // GL name -> the texture it holds
  int uploadCount = 0;
};

}  // namespace tr
