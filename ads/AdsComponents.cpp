/*
 * Registers the advert component types by name and instantiates the facade, controller and info
 * panel templates, in that order.
 */
#include "ads/AdsComponents.h"

#include "ads/AdEmpty.h"
#include "ads/AdmobController.h"
#include "ads/AdsNames.h"
#include "ads/ExtraInfoModule.h"
#include "ads/VAdsPopup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/res/Templates.h"

namespace tenring {

void RegisterAdsComponents() {
  tr::ComponentRegistry::Register<AdEmpty>("AdEmpty");
  tr::ComponentRegistry::Register<AdmobController>("AdmobController");
  tr::ComponentRegistry::Register<VAdsPopup>("VAdsPopup");
  tr::ComponentRegistry::Register<ExtraInfoModule>("ExtraInfoModule");
  tr::ComponentRegistry::Register<AdsBannerDestroy>("AdsBannerDestroy");
}

void CreateAdServices() {
  // The result is not examined, so a template that yields no object does not keep the next from
  // being tried. The popup is not created here.
  for (const char* path : {AdsNames::FACADE_TEMPLATE, AdsNames::CONTROLLER_TEMPLATE, AdsNames::INFO_TEMPLATE})
    tr::Templates::Instantiate(path);
}

}  // namespace tenring
