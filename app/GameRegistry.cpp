#include "app/GameRegistry.h"

#include "app/SampleComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "progress/ProgressComponents.h"
#include "range/RangeComponents.h"
#include "shell/ShellComponents.h"
#include "ui/UiAnimationComponents.h"
#include "weapon/WeaponComponents.h"

namespace tenring {

void RegisterGameComponents() {
  tr::RegisterRenderComponents();
  tr::RegisterPhysicsComponents();
  tr::RegisterAudioComponents();
  tr::ui::RegisterUiComponents();
  RegisterSampleComponents();
  RegisterUiAnimationComponents();
  RegisterProgressComponents();
  RegisterRangeComponents();
  RegisterShellComponents();
  RegisterWeaponComponents();
}

}  // namespace tenring
