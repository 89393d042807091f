#pragma once

namespace tenring {
// Registers the adverts' component types (the facade, the ad controller, the popup, the info
// panel, the banner remover).
void RegisterAdsComponents();
// The advert services that live for the whole run (the facade, the ad controller, the info panel),
// copied from their templates into the active scene; each keeps itself across scene loads, and a
// later copy removes itself.
void CreateAdServices();
}  // namespace tenring
