/*
 * Makes the two quest components known to the registry by name and declares the sound clips each
 * one needs, so that the name check at scene load covers them.
 */
#include "quests/QuestComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "quests/QuestManager.h"
#include "quests/QuestView.h"
#include "range/VSound.h"

namespace tenring {

void RegisterQuestComponents() {
  tr::ComponentRegistry::Register<QuestManager>("QuestManager");
  tr::ComponentRegistry::Register<QuestView>("QuestView");
  tr::RequiredNames::Declare<QuestManager>({{VSound::NAME_KIND, QuestManager::QUEST_COMPLETE_CLIP}});
  tr::RequiredNames::Declare<QuestView>({{VSound::NAME_KIND, VSound::TAP_CLIP_NAME}});
}

}  // namespace tenring
