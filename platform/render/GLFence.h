#pragma once
// Fences between frames and between contexts.
#include <epoxy/gl.h>

namespace tr::gl {

// A fence after the commands so far, sent on at once: another context may wait on it only then.
inline void* FenceAndFlush() {
  void* fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  return fence;
}

// Waits on the calling thread until the fence (from any context sharing objects with this one)
// is passed, then deletes it; nothing for null.
inline void WaitAndDelete(void*& fence) {
  if (!fence) return;
  const auto sync = static_cast<GLsync>(fence);
  while (glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
  }
  glDeleteSync(sync);
  fence = nullptr;
}

}  // namespace tr::gl
