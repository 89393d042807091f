/*
 * Registers the range component types under their names and adds a check that tells whether a
 * sound clip name has a file behind it.
 */
#include "range/RangeComponents.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "range/CanTarget.h"
#include "range/CansManager.h"
#include "range/ImpactSoundBody.h"
#include "range/TargetsAnimatorOperator.h"
#include "range/VPool.h"
#include "range/VSound.h"

namespace tenring {

void RegisterRangeComponents() {
  tr::ComponentRegistry::Register<VPool>("VPool");
  tr::ComponentRegistry::Register<ImpactSoundBody>("ImpactSoundBody");
  tr::ComponentRegistry::Register<TargetsAnimatorOperator>("TargetsAnimatorOperator");
  tr::ComponentRegistry::Register<CansManager>("CansManager");
  tr::ComponentRegistry::Register<CanTarget>("CanTarget");
  // A clip is there when VSound would find its file; nothing is read to tell.
  tr::RequiredNames::AddKind(VSound::NAME_KIND, "a sound clip", [] {
    return [](std::string_view name) {
      // The path must be built as VSound::AddSound builds it, "click" becoming "sound/click", or
      // the check and the load would look at different files.
      return tr::AudioClip::Exists(VSound::RESOURCES_SOUND_PATH + "/" + std::string(name));
    };
  });
}

}  // namespace tenring
