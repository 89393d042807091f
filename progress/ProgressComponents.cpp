/*
 * Makes the shared widgets and the two progress assets known to the engine under text names, then
 * declares which names they offer and which they need. The engine's own UI types are registered
 * first. Buttons and value texts offer their names; buttons and switches need sound clips.
 */
#include "progress/ProgressComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/res/DataAsset.h"
#include "platform/ui/UiComponents.h"
#include "progress/GameBase.h"
#include "progress/LockPriceList.h"
#include "progress/ScrollStepWithButton.h"
#include "progress/Setting.h"
#include "progress/VButton.h"
#include "progress/VButtonLock.h"
#include "progress/VButtonSwitch.h"
#include "progress/VItem.h"
#include "progress/VPreferences.h"
#include "progress/VTextValue.h"
#include "progress/VToast.h"
#include "range/VSound.h"

namespace tenring {

void RegisterProgressComponents() {
  tr::ui::RegisterUiComponents();
  tr::AssetCache::Register<GameBase>("GameBase");
  tr::AssetCache::Register<DataBase>("DataBase");
  tr::ComponentRegistry::Register<Setting>("Setting");
  tr::ComponentRegistry::Register<VButton>("VButton");
  tr::ComponentRegistry::Register<VButtonLock>("VButtonLock");
  tr::ComponentRegistry::Register<LockPriceList>("LockPriceList");
  tr::ComponentRegistry::Register<VButtonSwitch>("VButtonSwitch");
  tr::ComponentRegistry::Register<VTextValue>("VTextValue");
  tr::ComponentRegistry::Register<ScrollStepWithButton>("ScrollStepWithButton");
  tr::ComponentRegistry::Register<VItem>("VItem");
  tr::ComponentRegistry::Register<VToast>("VToast");
  // The sound manager sits below the preferences, so they hand it the sound setting.
  VSound::BindSoundSetting(&VPreferences::soundEnabled);

  using tr::RequiredNames;
  // AmongLoaded is given the member that holds the name, so a renamed field must be changed here
  // too.
  RequiredNames::AddKind(VButton::NAME_KIND, "a button", RequiredNames::AmongLoaded(&VButton::nameObject));
  RequiredNames::AddKind(VTextValue::NAME_KIND, "a value text",
                         RequiredNames::AmongLoaded(&VTextValue::nameText));
  // A button sounds the clip its state names, the tap sound for an empty name, nothing for "-".
  const auto buttonSounds = [](const VButton& b, RequiredNames::Needs& needs) {
    // Names of "", "-" and "shot" give two needs, the tap clip and "shot".
    for (const std::string& sound : b.soundNames)
      if (sound != VButton::SOUND_SILENT)
        needs.push_back({VSound::NAME_KIND, sound.empty() ? VSound::TAP_CLIP_NAME : sound});
  };
  RequiredNames::DeclareFromFields<VButton>(buttonSounds);
  // The rule takes a VButton, so VButtonLock must stay usable as one.
  RequiredNames::DeclareFromFields<VButtonLock>(buttonSounds);
  // A fixed need: the tap clip, whatever the switch's fields hold.
  RequiredNames::Declare<VButtonSwitch>({{VSound::NAME_KIND, VSound::TAP_CLIP_NAME}});
}

}  // namespace tenring
