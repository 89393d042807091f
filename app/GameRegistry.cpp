/*
 * Gathers the component registrations of the engine's modules and of the game into one call, and
 * connects a hook between two of the game's own classes. It has to run before anything looks up
 * one of these types in the registry.
 */
#include "app/GameRegistry.h"

#include "ads/AdsComponents.h"
#include "app/CoinsForVideo.h"
#include "app/SampleComponents.h"
#include "localisation/LocalisationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "progress/ProgressComponents.h"
#include "quests/QuestComponents.h"
#include "range/CansManager.h"
#include "range/RangeComponents.h"
#include "shell/ObjectPersistence.h"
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
  RegisterLocalisationComponents();
  RegisterProgressComponents();
  RegisterQuestComponents();
  RegisterRangeComponents();
  RegisterAdsComponents();
  RegisterShellComponents();
  RegisterWeaponComponents();
  // Registered singly, under the name in quotes, where the other types come in through their
  // module's function; a new component outside those modules needs its own line here.
  tr::ComponentRegistry::Register<CoinsForVideo>("CoinsForVideo");
  // The can spawner sits below the persistence registry, so it destroys through this hook.
  CansManager::destroyHook = &ObjectPersistence::Destroy;
}

}  // namespace tenring
