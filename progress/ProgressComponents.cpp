#include "progress/ProgressComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/res/DataAsset.h"
#include "platform/ui/UiComponents.h"
#include "range/VSound.h"
#include "progress/GameBase.h"
#include "progress/Setting.h"
#include "progress/ScrollStepWithButton.h"
#include "progress/VButton.h"
#include "progress/VButtonSwitch.h"
#include "progress/VItem.h"
#include "progress/VPreferences.h"
#include "progress/VTextValue.h"
#include "progress/VToast.h"

namespace tenring {

void RegisterProgressComponents() {
  tr::ui::RegisterUiComponents();
  tr::AssetCache::Register<GameBase>("GameBase");
  tr::AssetCache::Register<DataBase>("DataBase");
  tr::ComponentRegistry::Register<Setting>("Setting");
  tr::ComponentRegistry::Register<VButton>("VButton");
  tr::ComponentRegistry::Register<VButtonSwitch>("VButtonSwitch");
  tr::ComponentRegistry::Register<VTextValue>("VTextValue");
  tr::ComponentRegistry::Register<ScrollStepWithButton>("ScrollStepWithButton");
  tr::ComponentRegistry::Register<VItem>("VItem");
  tr::ComponentRegistry::Register<VToast>("VToast");
  // The sound manager sits below the preferences, so they hand it the sound setting.
  VSound::BindSoundSetting(&VPreferences::soundEnabled);
}

}  // namespace tenring
