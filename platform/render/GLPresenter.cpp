#include "platform/render/GLPresenter.h"

#include <epoxy/gl.h>

#include "platform/render/GLFence.h"
#include "platform/render/LeakCheckPause.h"
#include "platform/render/Window.h"

namespace tr {

std::unique_ptr<GLPresenter> GLPresenter::Start(Window& window, std::string& error) {
  std::unique_ptr<GLPresenter> p(new GLPresenter(window));
  {
    const LeakCheckPause driverContext;
    p->context = window.CreateSharedContext(error);
  }
  if (!p->context) return nullptr;
  bool started = false, failed = false;
  p->thread = std::thread([self = p.get(), &started, &failed] {
    const bool current = self->window->MakeCurrent(self->context);
    if (current) self->window->ApplySwapInterval();
    {
      std::lock_guard lock(self->mutex);
      started = true;
      failed = !current;
    }
    // Start returns once it sees started, and its flags with it: only the presenter is used now.
    self->changed.notify_all();
    if (current) self->Run();
  });
  {
    std::unique_lock lock(p->mutex);
    p->changed.wait(lock, [&] { return started; });
  }
  if (failed) {
    error = "cannot make a second OpenGL context current on its thread";
    return nullptr;  // the destructor joins the thread and deletes the context
  }
  return p;
}

GLPresenter::~GLPresenter() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  if (thread.joinable()) thread.join();
  for (Target& t : targets) {
    gl::WaitAndDelete(t.drawn);
    gl::WaitAndDelete(t.shown);
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
  }
  if (depth) glDeleteRenderbuffers(1, &depth);
  Window::DeleteContext(context);
}

void GLPresenter::Run() {
  for (;;) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stopping || pending >= 0; });
    if (pending < 0) break;  // stopping, and everything handed over is shown
    Target& t = targets[pending];
    lock.unlock();

    // The frame loop does not touch the target until it is shown.
    gl::WaitAndDelete(t.drawn);
    if (!t.readFramebuffer) {
      glGenFramebuffers(1, &t.readFramebuffer);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, t.readFramebuffer);
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The target has the size the window's drawable had for this frame; a window resized since
    // shows the next frame at its new size.
    glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    t.shown = gl::FenceAndFlush();
    window->Swap();

    lock.lock();
    pending = -1;
    ++shown;
    lock.unlock();
    changed.notify_all();
  }
  for (Target& t : targets)
    if (t.readFramebuffer) glDeleteFramebuffers(1, &t.readFramebuffer);
  window->MakeCurrent(nullptr);
}

bool GLPresenter::Allocate(int index, glm::ivec2 size) {
  Target& t = targets[index];
  if (!t.color) {
    glGenTextures(1, &t.color);
    glGenFramebuffers(1, &t.framebuffer);
  }
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!depth) glGenRenderbuffers(1, &depth);
  // The other target's frame may still be drawn at the old size: this context runs the change
  // after it.
  if (depthSize != size) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    depthSize = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  t.size = complete ? size : glm::ivec2(0);
  return complete;
}

unsigned GLPresenter::Begin(glm::ivec2 size) {
  // End waited until the frame before last was shown, so this target is free: once this thread
  // has seen the other thread's reading of it end.
  const int index = last < 0 ? 0 : 1 - last;
  Target& t = targets[index];
  gl::WaitAndDelete(t.shown);
  if ((t.size != size || depthSize != size) && !Allocate(index, size)) return 0;
  current = index;
  return t.framebuffer;
}

void GLPresenter::End() {
  if (current < 0) return;
  Drain();
  Target& t = targets[current];
  t.drawn = gl::FenceAndFlush();
  {
    std::lock_guard lock(mutex);
    pending = current;
  }
  changed.notify_all();
  last = current;
  current = -1;
}

void GLPresenter::Drain() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return pending < 0; });
}

int GLPresenter::framesShown() const {
  std::lock_guard lock(mutex);
  return shown;
}

}  // namespace tr
