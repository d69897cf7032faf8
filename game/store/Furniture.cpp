/*
 * Runs the drag of a furniture piece from pick-up to put-down. StartMoving notes the old pose and
 * hands the piece to InteractionSystem and FurnitureManager; ShowForPlacing turns the colliders
 * into triggers and starts the check. From then on OnTriggerStay and CheckPlacement switch
 * canPlace, which decides whether PLACE is offered, and SetOnPlace restores materials and
 * colliders and saves.
 */
#include "game/store/Furniture.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Environment.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/MaterialSaver.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(Furniture);

void Furniture::Reflect(engine::TypeBuilder<Furniture>& t) {
    t.Inherit<GrabbedObject>();
    t.Field("PlacingHintRenderers", &Furniture::PlacingHintRenderers);
    t.Field("checkHeight", &Furniture::checkHeight);
    t.Field("RotateActions", &Furniture::RotateActions);
    t.Field("furnitureId", &Furniture::furnitureId);
    t.Field("furnitureData", &Furniture::furnitureData);
}

glm::vec3 Furniture::SavedPosition() const { return dragPoseKept_ ? dragStartPosition_ : transform()->position(); }
glm::vec3 Furniture::SavedEulerAngles() const { return dragPoseKept_ ? dragStartEuler_ : transform()->eulerAngles(); }

void Furniture::StartMoving(bool newItem) {
    // A second call during a drag would overwrite the noted pose with a half-dragged one.
    if (grabbed) return;
    // A placed piece keeps its saved pose until it is put down somewhere valid.
    dragPoseKept_ = !newItem;
    dragStartPosition_ = transform()->position();
    dragStartEuler_ = transform()->eulerAngles();
    ReadyForInteraction = false;
    CanInteract = false;
    grabbed = true;
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->GrabObject(this, false);
    if (FurnitureManager* manager = FurnitureManager::Instance) manager->SetFurnitureMoving(this, newItem);
}

void Furniture::SetCollidersTrigger(bool trigger) {
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->SetIsTrigger(trigger);
}

void Furniture::ShowForPlacing() {
    for (auto& r : PlacingHintRenderers)
        if (r) r->gameObject()->SetActive(true);
    // Done once per piece; later drags reuse the savers instead of adding another to each
    // renderer. Hint renderers are left out so that they keep their own material.
    if (!rendsMade) {
        rendsMade = true;
        for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) {
            bool hint = false;
            for (auto& h : PlacingHintRenderers) hint = hint || h.Get() == r;
            if (hint) continue;
            auto* saver = r->gameObject()->AddComponent<MaterialSaver>();
            saver->Init(r);
            rends.emplace_back(saver);
        }
    }
    SetCollidersTrigger(true);
    if (!GetComponent<engine::Rigidbody>()) {
        auto* body = gameObject()->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body takes part in trigger checks while physics
        // neither drops nor pushes the piece.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    checkingStay = true;
    // Nothing has been tested yet: the spot counts as invalid until the first clear check.
    canPlace = false;
    // Starts the grace period now, so even a free spot stays invalid for the first 0.2 seconds.
    lastStayTime = engine::Time::time;
    ShowCanPlace();
}

void Furniture::SetOnPlace() {
    grabbed = false;
    checkingStay = false;
    for (auto& r : PlacingHintRenderers)
        if (r) r->gameObject()->SetActive(false);
    for (auto& saver : rends)
        if (saver) saver->RestoreOriginal();
    SetCollidersTrigger(false);
    CanInteract = true;
    // Has to precede SaveData, or the record would still get the pose from before the drag.
    dragPoseKept_ = false;
    if (FurnitureManager* manager = FurnitureManager::Instance) manager->EndDragging(this);
    SaveData(true);
}

// The rays follow the world axes +z, -x and -z, so turning the piece does not change them. The
// mask 4096 is 1 << 12, the wall layer alone.
bool Furniture::IsInsideStore() const {
    glm::vec3 origin = transform()->position() + glm::vec3(0.f, checkHeight, 0.f);
    for (const glm::vec3& v : checkVectors)
        if (!engine::Physics::Raycast(origin, glm::normalize(v), kRayLength, WallLayerMask)) return false;
    return true;
}

void Furniture::CheckPlacement() {
    if (!checkingStay) return;
    bool inside = IsInsideStore();
    // With the last touch at 10.0 seconds, the spot turns valid on the first check after 10.2.
    // Inside the store but within that period, canPlace stays as it is.
    if (inside && engine::Time::time - lastStayTime > kStayGrace) {
        if (!canPlace) SetCanPlace(true);
    } else if (!inside && canPlace) {
        SetCanPlace(false);
    }
}

void Furniture::OnTriggerStay(engine::Collider* other) {
    // The piece rests on the floor, so that contact must not block it; nor may its own child
    // colliders, which the next test filters out.
    if (!checkingStay || !other || other->gameObject()->layer() == FloorLayer) return;
    if (other->GetComponentInParent<Furniture>(true) == this) return;
    lastStayTime = engine::Time::time;
    // Acts only on a change, since each switch swaps all the materials and rebuilds the action
    // list.
    if (canPlace) SetCanPlace(false);
}

void Furniture::SetCanPlace(bool flag) {
    canPlace = flag;
    engine::Log::Info(flag ? "set canPlace true" : "set canPlace false");
    ShowCanPlace();
}

void Furniture::ShowCanPlace() {
    Environment* env = Environment::Instance;
    engine::Material* material = env ? (canPlace ? env->PlacingFurnitureMaterial : env->PlacingFailFurnitureMaterial) : nullptr;
    for (auto& saver : rends)
        if (saver) saver->SetNewMaterial(material);
    InteractionSystem* hands = InteractionSystem::Instance;
    // The shown actions belong to the held object, so a piece that is not in hand leaves them
    // alone.
    if (!hands || hands->GetGrabbedObject() != this) return;
    GameManager* gm = GameManager::Instance;
    std::vector<ActionData*> actions = GetAvailableActions(hands);
    // The list is a local, so the pointer is good only for the length of this call.
    if (gm && gm->mainUIManager) gm->mainUIManager->ShowAvailableActions(&actions);
}

void Furniture::OnInteractionAction(InteractionSystem*) { StartMoving(false); }

std::vector<ActionData*> Furniture::GetAvailableActions(InteractionSystem* sourceContext) {
    std::vector<ActionData*> actions;
    if (!grabbed) return actions;
    for (ActionData* a : RotateActions)
        if (a) actions.push_back(a);
    if (canPlace) {
        InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
        if (hands)
            if (ActionData* place = hands->GetAction(ActionType::PLACE)) actions.push_back(place);
    }
    return actions;
}

void Furniture::PerformAction(ActionType type) {
    if (type != ActionType::ROTATE_RIGHT && type != ActionType::ROTATE_LEFT) return;
    // A newAngle of -1 means no turn has been made yet. Later turns add to the target instead of
    // the current angle, which keeps quick taps exact: from 0, two right turns aim at 90 and then
    // 180, even if the first tween is stopped at 40.
    float base = newAngle == -1.f ? transform()->eulerAngles().y : newAngle;
    newAngle = base + (type == ActionType::ROTATE_RIGHT ? 90.f : -90.f);
    tw.Kill();
    tw = engine::tween::Rotate(transform(), glm::vec3(0.f, newAngle, 0.f), kRotateSeconds);
}
