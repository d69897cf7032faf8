/*
 * Counts the player's actions of one type and completes the step when enough are done. SetActive
 * subscribes to the interaction system and may put up a hand over an action button and an arrow
 * over an object. Each reported action then goes through OnActionDone, and HandleDone drops the
 * subscription and takes the pointers down.
 */
#include "game/ui/tutorial/ActioneDoneObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Cupboard.h"
#include "game/store/Shelf.h"
#include "game/store/Environment.h"
#include "game/store/Supermarket.h"
#include "game/ui/ActionButton.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/tutorial/InteractObjective.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(ActioneDoneObjective);

void ActioneDoneObjective::Reflect(engine::TypeBuilder<ActioneDoneObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("ActionsNumber", &ActioneDoneObjective::ActionsNumber);
    t.Field("ActionType", &ActioneDoneObjective::ActionType);
    t.Field("showHand", &ActioneDoneObjective::showHand);
    t.Field("handShift", &ActioneDoneObjective::handShift);
    t.Field("handRotation", &ActioneDoneObjective::handRotation);
    t.Field("interactableToShowArrow", &ActioneDoneObjective::interactableToShowArrow);
    t.Field("showArrowOnFurniture", &ActioneDoneObjective::showArrowOnFurniture);
    t.Field("arrowOffset", &ActioneDoneObjective::arrowOffset);
    t.Field("forceUseTargetTransformPosition", &ActioneDoneObjective::forceUseTargetTransformPosition);
}

// Counting starts before the tutorial manager is looked up, so the step can still count actions
// when there is no manager to show pointers. The counter restarts at 0 on each activation.
void ActioneDoneObjective::SetActive() {
    PlayerObjective::SetActive();
    actionsDoneCounter = 0;
    if (InteractionSystem* hands = InteractionSystem::Instance) {
        engine::Ref<ActioneDoneObjective> self(this);
        hands->OnActionDone.Subscribe(this, [self](::ActionType type) {
            if (self) self->OnActionDone(type);
        });
    }
    TutorialManager* tutorial = TutorialManager::Instance;
    if (!tutorial) return;
    if (showHand) {
        MainUIManager* hub = GameManager::Instance ? GameManager::Instance->mainUIManager.Get() : nullptr;
        ActionsScreen* actions = hub ? hub->ActionsScreen.Get() : nullptr;
        if (actions) {
            // The hand goes to the first active button whose current action has the wanted type;
            // with no such button at this moment, no hand is shown.
            for (auto& button : actions->ActionButtons) {
                if (!button || !button->gameObject()->activeInHierarchy() || !button->CurrentAction) continue;
                if (button->CurrentAction->ActionType() != ActionType) continue;
                tutorial->ShowGuiHand(button->GetComponent<engine::RectTransform>(), handShift, handRotation, true);
                break;
            }
        }
    }
    // An explicit target wins over the furniture option. shownArrow records that this step raised
    // an arrow, so HandleDone hides only its own.
    if (interactableToShowArrow) {
        shownArrow = true;
        tutorial->ShowTutorialArrow(
            InteractObjective::GetArrowPos(interactableToShowArrow.Get(), forceUseTargetTransformPosition, arrowOffset),
            interactableToShowArrow->transform());
    } else if (showArrowOnFurniture) {
        Supermarket* store = (Environment::Instance ? Environment::Instance->Supermarket.Get() : nullptr);
        if (!store) return;
        for (Cupboard* unit : store->GetCupboards()) {
            if (!unit) continue;
            // Only the first non-null cupboard is considered: if it has no usable first shelf, the
            // search ends without an arrow.
            if (unit->allShelves.empty() || !unit->allShelves.front()) break;
            Shelf* shelf = unit->allShelves.front().Get();
            shownArrow = true;
            tutorial->ShowTutorialArrow(InteractObjective::GetArrowPos(shelf, forceUseTargetTransformPosition, arrowOffset),
                                        shelf->transform());
            break;
        }
    }
}

void ActioneDoneObjective::OnActionDone(::ActionType type) {
    // Late events after completion are ignored. With ActionsNumber 3, the third matching action
    // completes the step and other types leave the count alone.
    if (stepCompleted || type != ActionType) return;
    ++actionsDoneCounter;
    if (actionsDoneCounter >= ActionsNumber) Complete();
}

void ActioneDoneObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->OnActionDone.UnsubscribeAll(this);
    TutorialManager* tutorial = TutorialManager::Instance;
    if (!tutorial) return;
    if (showHand) tutorial->HideGuiHand();
    if (shownArrow) tutorial->HideArrow();
}
