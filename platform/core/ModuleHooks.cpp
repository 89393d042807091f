#include "platform/core/ModuleHooks.h"

#include "platform/core/Engine.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/tween/TweenManager.h"

namespace tr {

// The frame phases of the modules below the core, registered once per process.
void InstallModuleHooks() {
  static bool installed = [] {
    auto& hooks = FrameHooks::Get();
    hooks.timers.push_back([] { rx::FrameScheduler::Get().RunTimerPhase(); });
    hooks.tweens.push_back([] { TweenManager::Get().Update(); });
    hooks.afterUpdate.push_back([] { rx::FrameScheduler::Get().RunAfterUpdatePhase(); });
    hooks.reset.push_back([] {
      rx::FrameScheduler::Get().Clear();
      TweenManager::Get().Clear();
    });
    return true;
  }();
  (void)installed;
}

}  // namespace tr
