#include "platform/render/GLTextureCache.h"

#include <epoxy/gl.h>

namespace tr {

GLTextureCache::~GLTextureCache() {
  Release();
}

void GLTextureCache::Release() {
  for (auto& [name, t] : owners) glDeleteTextures(1, &name);
  owners.clear();
  Texture::TakeReleased();  // every name in it is deleted now
}

void GLTextureCache::Bind(const Texture* t) {
  Name(t);
}

namespace {
// Whether t's GPU copy gets a mip chain: a render target's cameras draw level 0 alone, and point
// sampling reads level 0 alone.
bool HasLevels(const Texture& t) {
  return t.mipmaps && t.filter != FilterMode::Point && !t.IsRenderTarget();
}
}  // namespace

void GLTextureCache::BindLevelZero(const Texture* t) {
  if (t && HasLevels(*t))
    Upload(t, t->gpuLevelZeroHandle, t->gpuLevelZeroVersion, false);
  else
    Name(t);
}

unsigned GLTextureCache::Name(const Texture* t) {
  if (!t) t = Texture::White().get();
  return Upload(t, t->gpuHandle, t->gpuVersion, HasLevels(*t));
}

unsigned GLTextureCache::Upload(const Texture* t, unsigned& handle, std::uint64_t& version, bool levels) {
  // The GPU copies of textures that are gone: those made here are freed, so that pictures and
  // scenes that come and go leave no storage behind in the driver.
  for (const auto& [name, texture] : Texture::TakeReleased())
    if (auto gone = owners.find(name); gone != owners.end() && gone->second == texture) {
      glDeleteTextures(1, &name);
      owners.erase(gone);
    }
  auto it = handle ? owners.find(handle) : owners.end();
  const bool ours = it != owners.end() && it->second == t;
  if (ours && version == t->version()) {
    glBindTexture(GL_TEXTURE_2D, handle);
    return handle;
  }
  GLuint name = ours ? handle : 0;
  if (!name) {
    glGenTextures(1, &name);
    owners[name] = t;
    handle = name;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  const Image& img = t->image();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up from the bottom in both Image and GL, so the pixels go in as they are.
  // A render target's storage only: its cameras draw the pixels, into level 0 alone.
  const bool target = t->IsRenderTarget();
  const bool alpha = !target && img.format == Image::Format::Alpha8;
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, img.Empty() || target ? nullptr : img.rgba.data());
  // Coverage is one channel: shaders read it as white with that alpha, as from an RGBA texture.
  const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN, alpha ? GL_ONE : GL_BLUE,
                            alpha ? GL_RED : GL_ALPHA};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  const bool point = t->filter == FilterMode::Point;
  if (levels) glGenerateMipmap(GL_TEXTURE_2D);
  // One mip level per lookup, not a blend of two: a software rasteriser pays for every texel
  // read, and the seams between levels hardly show on these textures.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levels  ? GL_LINEAR_MIPMAP_NEAREST
                  : point ? GL_NEAREST
                          : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  version = t->version();
  ++uploadCount;
  return name;
}

}  // namespace tr
