/*
 * Gives tutorial steps their shared behaviour: scene events on activation and completion, a
 * localized description, and a class-name test for components. Derived steps extend SetActive and
 * HandleDone to add and remove their own listeners, and call these versions first so the scene
 * events still fire.
 */
#include "game/ui/tutorial/PlayerObjective.h"

#include "engine/core/Component.h"
#include "game/core/LocalizationManager.h"
#include "game/player/GrabbedObject.h"
#include "game/player/Interactable.h"
#include "game/store/Cardbox.h"
#include "game/store/Cupboard.h"
#include "game/store/Furniture.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(PlayerObjective);

void PlayerObjective::Reflect(engine::TypeBuilder<PlayerObjective>& t) {
    t.Field("description", &PlayerObjective::description);
    t.Field("TutorialObjective", &PlayerObjective::TutorialObjective);
    t.Field("OnStepActivate", &PlayerObjective::OnStepActivate);
    t.Field("OnStepBecameCompleted", &PlayerObjective::OnStepBecameCompleted);
    t.Field("OnInactiveStep", &PlayerObjective::OnInactiveStep);
}

void PlayerObjective::SetActive() { OnStepActivate.Invoke(); }
void PlayerObjective::HandleDone() { OnStepBecameCompleted.Invoke(); }
std::string PlayerObjective::GetDesctiption() { return LocalizationManager::GetLocalizedString(description); }
void PlayerObjective::OnCompletedAndInactiveStep() { OnInactiveStep.Invoke(); }

// The flag is set before the notification so that the tutorial sees the step as done if it checks
// during the call. HandleDone is not called from here.
void PlayerObjective::Complete() {
    stepCompleted = true;
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->NotifyObjetiveChanged();
}

// An exact name match is tried first. The casts then accept derived classes for five known names,
// so a Cardbox subclass with another type name still matches "Cardbox"; other names match exactly
// or not at all.
bool PlayerObjective::ComponentIsOfType(engine::Component* c, const std::string& typeName) {
    if (!c) return false;
    if (typeName == c->TypeName()) return true;
    // Base classes the steps name, which no component carries under that exact name.
    if (typeName == "Cardbox") return dynamic_cast<Cardbox*>(c) != nullptr;
    if (typeName == "Interactable") return dynamic_cast<Interactable*>(c) != nullptr;
    if (typeName == "GrabbedObject") return dynamic_cast<GrabbedObject*>(c) != nullptr;
    if (typeName == "Furniture") return dynamic_cast<Furniture*>(c) != nullptr;
    if (typeName == "Cupboard") return dynamic_cast<Cupboard*>(c) != nullptr;
    return false;
}
