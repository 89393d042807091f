#pragma once

namespace tr {
// Makes the audio components known to scenes and templates by name ("AudioSource").
void RegisterAudioComponents();
}  // namespace tr
