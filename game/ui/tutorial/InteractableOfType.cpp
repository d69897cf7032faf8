/*
 * Builds the object list by class name when the step starts, then leaves the arrow, subscriptions
 * and completion to InteractObjective. Objects that appear later are not picked up.
 */
#include "game/ui/tutorial/InteractableOfType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/Interactable.h"

ENGINE_REGISTER_COMPONENT(InteractableOfType);

void InteractableOfType::Reflect(engine::TypeBuilder<InteractableOfType>& t) {
    t.Inherit<InteractObjective>();
    t.Field("Parent", &InteractableOfType::Parent);
    t.Field("TypeName", &InteractableOfType::typeName);
}

void InteractableOfType::SetActive() {
    engine::Log::Info("TypeName: " + typeName);
    engine::Log::Info("objectType: " + typeName);
    InteractObjects.clear();
    if (Parent) {
        for (Interactable* i : Parent->gameObject()->GetComponentsInChildren<Interactable>(false))
            if (ComponentIsOfType(i, typeName)) InteractObjects.emplace_back(i);
    }
    // Must come after the list is filled, because the base completes the step at once when the
    // list is empty.
    InteractObjective::SetActive();
}
