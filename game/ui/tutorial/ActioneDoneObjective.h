#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/ActionType.h"
#include "game/ui/tutorial/PlayerObjective.h"

class Interactable;

// Done when the player has done an action of one type a number of times (throw, open, place...).
class ActioneDoneObjective : public PlayerObjective {
    ENGINE_COMPONENT(ActioneDoneObjective)
public:
    static void Reflect(engine::TypeBuilder<ActioneDoneObjective>& t);

    int ActionsNumber = 1;
    ::ActionType ActionType = ::ActionType::PICK_UP;
    int actionsDoneCounter = 0;
    bool showHand = false;
    glm::vec3 handShift{0.f};
    glm::vec3 handRotation{0.f};
    engine::Ref<Interactable> interactableToShowArrow;
    bool showArrowOnFurniture = false;
    glm::vec3 arrowOffset{0.f};
    bool forceUseTargetTransformPosition = false;
    bool shownArrow = false;

    void SetActive() override;
    void HandleDone() override;
    void OnActionDone(::ActionType type);
};
