#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/ActionType.h"

namespace engine {
class Outline;
class Renderer;
}  // namespace engine

class ActionData;
class InteractionSystem;
class Shelf;

// Every world object the player can tap: focus marker, default and offered actions, and the
// long press several objects use. The world classes decide what a tap does
// (OnInteractionAction); the interaction system finds, focuses and taps them.
//
// A handful of world classes get special treatment from the hands (a shelf becomes the place a
// held box fills, furniture is moved by a long press, a gym machine's price can be changed from
// the message line, a cistern shows its level, a till holds the player). They say what they are
// through the small queries at the end of the class, so the hands never need their headers.
class Interactable : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Interactable>& t);

    ActionType defaultAction = ActionType::PICK_UP;
    bool needOutline = true;
    bool canInteractWithoutAim = false;
    bool autoLoseFocusOnInteraction = true;
    bool interactionOnMouseUp = false;
    bool checkingLongClick = false;
    float clickTime = 0.f;
    float longClickTime = 1.5f;
    // Raised at every interaction, before the object's own reaction.
    engine::Event<> OnInteractionDone;
    engine::Ref<engine::Renderer> ToOutline;
    engine::Ref<engine::Outline> outline;
    bool ReadyForInteraction = false;
    bool CanInteract = true;
    bool DestroyOutlineEachTime = false;
    glm::vec2 startClickPos{0.f};

    // The line shown while the object is focused or held; empty for none.
    virtual std::string GetInfo(InteractionSystem* sourceContext);
    virtual void OnInteraction(InteractionSystem* sourceContext);
    virtual void OnInteractionAction(InteractionSystem* sourceContext) = 0;
    // Null when the object offers no action right now (the hands then neither outline nor label it).
    virtual ActionData* GetDefaultAction(InteractionSystem* sourceContext);
    virtual bool SupportsLongClick();
    virtual std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext);
    virtual bool CanBeInteracted(InteractionSystem* sourceContext);
    virtual bool IsReadyForInteraction(InteractionSystem* sourceContext);
    virtual void HandleLongClick();
    // A press being tracked is looked at once a frame by a routine of its own, from the frame
    // after it began; an object nobody presses costs the frame nothing. An override of OnEnable
    // calls the base, so a press tracked while the object was switched off goes on.
    void OnEnable() override;
    virtual bool ShouldDisplayLongClickInteractionHint();
    virtual void LongClickEndBeforeFire(float clickTime);

    void ShowOutline(bool flag);
    void StartLongClickCheck();
    void CheckLongClick();
    // Raises OnInteractionDone and reacts, whatever interactionOnMouseUp says.
    void Interaction(InteractionSystem* sourceContext);

    bool AutoLoseFocusOnInteraction() const { return autoLoseFocusOnInteraction; }
    bool CanInteractWithoutAim() const { return canInteractWithoutAim; }
    ActionType DefaultAction() const { return defaultAction; }

    // What the hands need to know about the world classes they treat apart.
    // A shelf part returns itself.
    virtual Shelf* AsShelf() { return nullptr; }
    // A furniture piece (shelf unit, gym machine): moved by a long press, placed with PLACE.
    virtual bool IsFurniture() const { return false; }
    // A gym machine that has its machine data: the message line's second hint changes its price.
    virtual bool IsGymMachine() const { return false; }
    // A tank (fuel cistern): the localized name of what it holds, its fill amount and capacity.
    virtual bool GetFillInfo(std::string& name, float& fillAmount, float& capacity) const { return false; }
    // A till: whether the player stands at it, and sending the player away from it.
    virtual bool PlayerInCheckout() const { return false; }
    virtual void Leave() {}

private:
    engine::Routine WatchLongClick();

    bool outlineMissingLogged_ = false;
    engine::RoutineHandle longClickWatch_;
};
