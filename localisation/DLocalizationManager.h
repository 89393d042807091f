#pragma once
#include "localisation/DTextSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"

namespace tenring {

// The shared text source, over the table "Localization".
class DLocalizationManager : public DTextSource, public tr::Tracked<DLocalizationManager> {
 public:
  static constexpr const char* RESOURCE = "Localization";
  static constexpr const char* AUTO_OBJECT_NAME = "Auto_DLocalizationManager";

  // The cached one, else the first active one of the loaded scenes, else a new one on an object
  // of its own (kept across scene loads, so the table is read once), loaded at once. Never null
  // while the engine runs.
  static DLocalizationManager* Instance();

 private:
  static inline tr::Ref<DLocalizationManager> instance;
};

}  // namespace tenring
