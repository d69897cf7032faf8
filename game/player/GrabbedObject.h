#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/Interactable.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

class CardboxGeneral;

// An object the player carries in the hand: a delivered box, a furniture box, a furniture piece
// being moved. A tap takes it; while held it is used through the HUD action buttons.
class GrabbedObject : public Interactable {
    ENGINE_COMPONENT(GrabbedObject)
public:
    static void Reflect(engine::TypeBuilder<GrabbedObject>& t);

    // Held so that this point sits in the hand.
    engine::Ref<engine::Transform> GrabedPosition;
    bool grabbed = false;
    engine::Ref<engine::Rigidbody> rigid;
    float throwStrength = 200.f;
    engine::Ref<engine::Collider> _objectCollider;

    // One product of a held box onto the shelf.
    virtual void PlaceItem(Shelf* shelf);
    // An action the hands do not perform themselves (rotating a moved furniture piece).
    virtual void PerformAction(ActionType type);
    // Why the object may not be placed on the shelf; empty when it may.
    virtual std::string GetCanPlaceInfo(Shelf* shelf);

    void OnInteractionAction(InteractionSystem* sourceContext) override;
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    bool CanBeInteracted(InteractionSystem* sourceContext) override;

    glm::vec3 GetGrabShift();
    void HandleCollider(bool isEnabled);
    // Lets go: collider on, tappable again, a dynamic body pushed by direction x throwStrength.
    void ThrowAway(glm::vec3 direction);

    // A moved furniture piece ends its placement (PLACE).
    virtual void SetOnPlace() {}
    // A delivered box returns itself (the hub saves a held box with the loose ones).
    virtual CardboxGeneral* AsCardbox() { return nullptr; }
    // A box that carries a furniture piece.
    virtual bool IsCardboxFurniture() const { return false; }
    // Objects drawn in the world while carried keep their own layers: furniture boxes and every
    // furniture piece (a moved piece that came back on the hand's layer could no longer be
    // focused, cleaned or repaired).
    virtual bool KeepsLayersWhenGrabbed() const { return IsCardboxFurniture() || IsFurniture(); }
};
