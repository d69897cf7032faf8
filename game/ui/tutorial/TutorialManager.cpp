#include "game/ui/tutorial/TutorialManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);

void TutorialManager::ShowTutorial() { ++tutorialShows; }
bool TutorialManager::ShowInitialInteractionHint(InitialIteractionHint, bool) { return false; }
