#pragma once

namespace tenring {

// Registers the quest manager and the quest panel.
void RegisterQuestComponents();

}  // namespace tenring
