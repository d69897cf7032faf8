/*
 * Gathers its buttons from the scene when the step starts, then hands them to the inherited
 * PressButtonObjective code as its list.
 */
#include "game/ui/tutorial/PressNamedButtonsObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(PressNamedButtonsObjective);

void PressNamedButtonsObjective::Reflect(engine::TypeBuilder<PressNamedButtonsObjective>& t) {
    t.Inherit<PressButtonObjective>();
    t.Field("parent", &PressNamedButtonsObjective::parent);
    t.Field("ButtonsName", &PressNamedButtonsObjective::ButtonsName);
}

void PressNamedButtonsObjective::SetActive() {
    ButtonsToCheck.clear();
    if (parent) {
        // Matches at position 0 only: with the default prefix "AddToCartButton2" counts,
        // "BigAddToCartButton" does not.
        for (engine::Button* b : parent->gameObject()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name().rfind(ButtonsName, 0) == 0) ButtonsToCheck.emplace_back(b);
    }
    PressButtonObjective::SetActive();
}
