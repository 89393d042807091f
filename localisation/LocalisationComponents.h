#pragma once

namespace tenring {

// Registers the text sources and the widgets that read them.
void RegisterLocalisationComponents();

}  // namespace tenring
