#include "app/GameRegistry.h"

#include "app/SampleComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "progress/ProgressComponents.h"
#include "range/RangeComponents.h"
#include "shell/BackKey.h"
#include "shell/ErrorView.h"
#include "shell/EscapeBehaviour.h"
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
  RegisterWeaponComponents();
  // The back key and the error panel.
  tr::ComponentRegistry::Register<EscapeBehaviour>("EscapeBehaviour");
  tr::ComponentRegistry::Register<ErrorView>("ErrorView");
  BackKey::Install();
}

}  // namespace tenring
