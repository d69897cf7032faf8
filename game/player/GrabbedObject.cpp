/*
 * Moves an object between lying in the world and being carried. Taking it switches off its
 * collider and physics, marks it as grabbed and then hands it to the player's InteractionSystem;
 * throwing it reverses this and pushes the body. The grabbed flag also decides whether the throw
 * action is offered, so it has to change together with the physics state.
 */
#include "game/player/GrabbedObject.h"

#include "engine/core/GameObject.h"
#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"

ENGINE_REGISTER_COMPONENT(GrabbedObject);

void GrabbedObject::Reflect(engine::TypeBuilder<GrabbedObject>& t) {
    t.Inherit<Interactable>();
    t.Field("GrabedPosition", &GrabbedObject::GrabedPosition);
    t.Field("throwStrength", &GrabbedObject::throwStrength);
}

// The base versions of these three do nothing or return an empty text; kinds of object that can be
// placed or take extra actions override them.
void GrabbedObject::PlaceItem(Shelf*) {}

void GrabbedObject::PerformAction(ActionType) {}

std::string GrabbedObject::GetCanPlaceInfo(Shelf*) { return {}; }

void GrabbedObject::OnInteractionAction(InteractionSystem* sourceContext) {
    // A second tap on a held object must not run the pick-up again.
    if (grabbed) return;
    HandleCollider(false);
    rigid = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rigid.Get()) {
        body->SetUseGravity(false);
        // A kinematic body isn't moved by forces or gravity, so physics can't pull the object out
        // of the hand.
        body->SetIsKinematic(true);
    }
    grabbed = true;
    // Only CanInteract is restored by ThrowAway. This flag stays false until ShowOutline(true)
    // sets it when the object is focused again.
    ReadyForInteraction = false;
    CanInteract = false;
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    // Comes last, so the hands receive an object whose collider, body and flags are already in the
    // held state.
    if (hands) hands->GrabObject(this, true);
}

std::vector<ActionData*> GrabbedObject::GetAvailableActions(InteractionSystem*) {
    std::vector<ActionData*> actions;
    // An object that isn't held offers nothing here, not even the default action of the base
    // class.
    if (!grabbed) return actions;
    if (InteractionSystem* hands = InteractionSystem::Instance)
        if (ActionData* action = hands->GetAction(ActionType::THROW)) actions.push_back(action);
    return actions;
}

bool GrabbedObject::CanBeInteracted(InteractionSystem* sourceContext) {
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    return Interactable::CanBeInteracted(sourceContext) && (!hands || !hands->GetGrabbedObject());
}

glm::vec3 GrabbedObject::GetGrabShift() {
    engine::Transform* point = GrabedPosition.Get();
    if (!point) return glm::vec3(0.f);
    if (glm::distance(transform()->position(), point->position()) < 1e-5f) return glm::vec3(0.f);
    // Moves the object back by the grip point's offset so that the point lands in the hand: a
    // local position of (0, 0.2, 0) gives (0, -0.2, 0). A missing point, or one that coincides
    // with the object's origin, gives no shift.
    return -point->localPosition();
}

void GrabbedObject::HandleCollider(bool isEnabled) {
    // The collider is looked up once and remembered. Only this one is switched, so further
    // colliders on the object keep their state.
    if (!_objectCollider) _objectCollider = GetComponentInChildren<engine::Collider>(true);
    if (engine::Collider* c = _objectCollider.Get()) c->SetEnabled(isEnabled);
}

void GrabbedObject::ThrowAway(glm::vec3 direction) {
    HandleCollider(true);
    CanInteract = true;
    grabbed = false;
    engine::Rigidbody* body = rigid.Get();
    if (!body) {
        body = GetComponent<engine::Rigidbody>();
        // An object authored without a body gets one at its first throw, and it is remembered so
        // that the next pick-up and throw reuse it.
        if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
        rigid = body;
    } else {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    // The length of the direction counts too: at a strength of 200, a vector of length 0.5 pushes
    // with 100.
    body->AddForce(direction * throwStrength, engine::ForceMode::Force);
}
