#include "shell/ShellComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/res/DataAsset.h"
#include "shell/AccountBase.h"
#include "shell/DocLoader.h"
#include "shell/HypertextContainer.h"
#include "shell/PolicyManager.h"
#include "shell/PolicyTextCache.h"
#include "shell/PolicyView.h"
#include "shell/PolicyViewStyle.h"
#include "shell/PolicyWindow.h"

namespace tenring {

void RegisterShellComponents() {
  tr::AssetCache::Register<PolicyTextCache>("PolicyTextCache");
  tr::AssetCache::Register<PolicyViewStyle>("PolicyViewStyle");
  tr::AssetCache::Register<AccountBase>("AccountBase");
  tr::ComponentRegistry::Register<DocLoader>("DocLoader");
  tr::ComponentRegistry::Register<HypertextContainer>("HypertextContainer");
  tr::ComponentRegistry::Register<PolicyWindow>("PolicyWindow");
  tr::ComponentRegistry::Register<PolicyView>("PolicyView");
  tr::ComponentRegistry::Register<PolicyManager>("PolicyManager");
}

}  // namespace tenring
