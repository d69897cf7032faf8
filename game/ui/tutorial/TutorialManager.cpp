#include "game/ui/tutorial/TutorialManager.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);

void TutorialManager::ShowTutorial() { ++tutorialShows; }
bool TutorialManager::ShowInitialInteractionHint(InitialIteractionHint, bool) { return false; }

const char* TutorialManager::ErrorHintKey(ErrorHint hintType) {
    switch (hintType) {
        case ErrorHint::WrongPayment: return "HINT_WRONG_PAYMENT";
        case ErrorHint::WrongChange: return "HINT_NOT_ENOUGH";
        case ErrorHint::ToMuchChange: return "HINT_CANNOT_MORE";
        case ErrorHint::WrongChangeTooMuch: return "HINT_CHANGE_TOO_MUCH";
    }
    return "";
}

void TutorialManager::ShowInteractionError(ErrorHint hintType, bool left) {
    if (GameManager* gm = GameManager::Instance)
        gm->ShowErrorMessage(LocalizationManager::GetLocalizedString(ErrorHintKey(hintType)), left, -1.f);
}
