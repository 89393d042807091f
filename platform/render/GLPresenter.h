#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <glm/glm.hpp>

namespace tr {

class Window;

// Shows finished frames on the window from a thread of its own, so that the frame loop's draw
// calls for the next frame go out while the software rasteriser still shades the last one. The
// loop draws each frame into one of two targets in turn; this thread copies a finished one to
// the window and swaps.
//
// Mesa's llvmpipe runs every context's flushed work in one queue, and a swap waits for all of
// it. So the loop holds its next frame back from the rasteriser (it flushes nothing) until the
// last one is on the window: otherwise every swap would wait for the frame after it as well.
// What the player sees trails the frame loop by one frame at most, as with double buffering.
class GLPresenter {
 public:
  // Null and a reason when the driver will not give a second context; the window's context
  // stays current on the calling thread either way.
  static std::unique_ptr<GLPresenter> Start(Window& window, std::string& error);
  // Shows what is queued, then stops the thread.
  ~GLPresenter();
  GLPresenter(const GLPresenter&) = delete;
  GLPresenter& operator=(const GLPresenter&) = delete;

  // The framebuffer, with a depth buffer, to draw the next frame into at size; 0 when the driver
  // cannot make one of that size.
  unsigned Begin(glm::ivec2 size);
  // Waits until the frame before is on the window, then hands over the frame drawn since Begin.
  void End();
  // Waits until every frame handed over is on the window.
  void Drain();
  int framesShown() const;

 private:
  explicit GLPresenter(Window& window) : window(&window) {}
  void Run();
  bool Allocate(int index, glm::ivec2 size);

  struct Target {
    unsigned framebuffer = 0, color = 0;  // the frame loop's
    unsigned readFramebuffer = 0;         // this thread's, on the same colour texture
    glm::ivec2 size{0};
    void* drawn = nullptr;  // fence after the frame's commands, waited on here
    void* shown = nullptr;  // fence after this thread read it, waited on before drawing into it again
  };
  Window* window;
  void* context = nullptr;  // this thread's
  Target targets[2];
  unsigned depth = 0;  // one depth buffer serves both: a context runs its commands in order
  glm::ivec2 depthSize{0};
  int current = -1;  // being drawn, between Begin and End
  int last = -1;     // ended last
  // Guarded by mutex:
  int pending = -1;  // handed over, not yet on the window
  int shown = 0;
  bool stopping = false;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::thread thread;
};

}  // namespace tr
