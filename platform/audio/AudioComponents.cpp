/*
 * Ties the AudioSource type to its registry name, ahead of lookups by name.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace tr {
void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
}
}  // namespace tr
