/*
 * Takes a delivery box from sealed to thrown away: opening and closing flip one flag that also
 * picks the clip, the lid's visibility and the flap action on offer. MarkRemoved sets a second
 * flag that nothing here clears; from then on the box lists no actions, ignores interaction and
 * can't be trashed again.
 */
#include "game/store/CardboxGeneral.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/player/InteractionSystem.h"

ENGINE_REGISTER_COMPONENT(CardboxGeneral);

void CardboxGeneral::Reflect(engine::TypeBuilder<CardboxGeneral>& t) {
    t.Inherit<GrabbedObject>();
    t.Field("closed", &CardboxGeneral::closed);
    t.Field("Animation", &CardboxGeneral::Animation);
    t.Field("spots", &CardboxGeneral::spots);
    t.Field("Lid", &CardboxGeneral::Lid);
}

void CardboxGeneral::Open() {
    if (!closed) return;
    if (Animation) Animation->Play("Open");
    closed = false;
    if (Lid) Lid->SetActive(false);
}

void CardboxGeneral::Close() {
    if (closed) return;
    if (Animation) Animation->Play("Close");
    closed = true;
    if (Lid) Lid->SetActive(true);
}

bool CardboxGeneral::CanBeTrashed() { return !removed && !grabbed && !HasProducts(); }

void CardboxGeneral::MarkRemoved() {
    removed = true;
    CanInteract = false;
}

// Half the collider's height less its centre's offset, in world scale: height 0.4, centre 0.05 up
// and scale 2 give (0.2 - 0.05) * 2 = 0.3. A collider wholly above the origin gives 0.
float CardboxGeneral::BaseHeight() const {
    const auto* collider = GetComponent<engine::BoxCollider>();
    if (!collider) return 0.f;
    const float below = collider->size().y * 0.5f - collider->center().y;
    return std::max(0.f, below * transform()->lossyScale().y);
}

// Refuses only a repeated call; ask CanBeTrashed first whether the box is empty and out of the
// hand. The colliders go at once, so the box blocks nothing while it shrinks.
void CardboxGeneral::TrashIt(engine::Transform*) {
    if (removed) return;
    MarkRemoved();
    engine::tween::Scale(transform(), 0.f, kTrashSeconds);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        c->SetEnabled(false);
        engine::Destroy(c);
    }
    engine::Destroy(gameObject(), kTrashSeconds);
}

std::vector<ActionData*> CardboxGeneral::GetAvailableActions(InteractionSystem* sourceContext) {
    if (removed) return {};
    std::vector<ActionData*> actions = GrabbedObject::GetAvailableActions(sourceContext);
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    // The flap action goes ahead of the inherited ones.
    if (hands)
        if (ActionData* flap = hands->GetAction(closed ? ActionType::OPEN : ActionType::CLOSE))
            actions.insert(actions.begin(), flap);
    return actions;
}

void CardboxGeneral::OnInteractionAction(InteractionSystem* sourceContext) {
    if (removed) return;
    GrabbedObject::OnInteractionAction(sourceContext);
}
