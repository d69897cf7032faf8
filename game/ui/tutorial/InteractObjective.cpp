/*
 * Completes the step when one of the listed objects reports an interaction. SetActive cleans the
 * list, places the arrow and subscribes to each object; HandleDone undoes this. The static bounds
 * helpers work out where an arrow belongs above an object, and other steps use them too.
 */
#include "game/ui/tutorial/InteractObjective.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/player/Interactable.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(InteractObjective);

namespace {

// Bounds is built from a centre and half sizes. On one axis, 0 to 2 joined with 1 to 5 spans 0 to
// 5, giving centre 2.5 and half size 2.5.
engine::Bounds Encapsulate(engine::Bounds a, const engine::Bounds& b) {
    const glm::vec3 lo = glm::min(a.min(), b.min());
    const glm::vec3 hi = glm::max(a.max(), b.max());
    return engine::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

void InteractObjective::Reflect(engine::TypeBuilder<InteractObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("InteractObjects", &InteractObjective::InteractObjects);
    t.Field("ArrowPosDiff", &InteractObjective::ArrowPosDiff);
    t.Field("ShowArrow", &InteractObjective::ShowArrow);
    t.Field("ForceUseTargetTransformPosition", &InteractObjective::ForceUseTargetTransformPosition);
}

void InteractObjective::SetActive() {
    PlayerObjective::SetActive();
    // Dead references must go first: the arrow and the subscription loop below use the entries
    // without checking them.
    std::erase_if(InteractObjects, [](const engine::Ref<Interactable>& o) { return !o; });
    if (InteractObjects.empty()) {
        // Nothing to interact with: the step cannot be done, and waiting on it would stop the
        // tutorial for the rest of the run.
        engine::Log::Warning("Tutorial step " + gameObject()->name() + " has no objects; skipped");
        Complete();
        return;
    }
    if (ShowArrow) {
        if (TutorialManager* tutorial = TutorialManager::Instance) {
            Interactable* first = InteractObjects.front().Get();
            tutorial->ShowTutorialArrow(GetArrowPos(first, ForceUseTargetTransformPosition, ArrowPosDiff), first->transform());
        }
    }
    engine::Ref<InteractObjective> self(this);
    for (auto& object : InteractObjects) {
        object->OnInteractionDone.Subscribe(this, [self] {
            if (self) self->OnInteracted();
        });
    }
}

void InteractObjective::OnInteracted() {
    if (stepCompleted) return;
    engine::Log::Info("Current tutorial step interaction!");
    Complete();
}

void InteractObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->HideArrow();
    for (auto& object : InteractObjects)
        if (object) object->OnInteractionDone.UnsubscribeAll(this);
}

glm::vec3 InteractObjective::GetArrowPos(Interactable* obj, bool forceUseTargetTransformPosition, glm::vec3 arrowPosDiff) {
    if (!obj) return arrowPosDiff;
    const engine::Bounds bounds = getBounds(obj->gameObject());
    glm::vec3 p = obj->transform()->position();
    if (!forceUseTargetTransformPosition && bounds.size().x != 0.f) p = bounds.center + glm::vec3(0.f, bounds.extents.y, 0.f);
    return p + arrowPosDiff;
}

engine::Bounds InteractObjective::getRenderBounds(engine::GameObject* obj) {
    engine::Renderer* renderer = obj ? obj->GetComponent<engine::Renderer>() : nullptr;
    return renderer ? renderer->bounds() : engine::Bounds{};
}

// An object whose own renderer has width returns those bounds and its children are ignored.
// Otherwise the box starts as a point at the object's position and grows over the children,
// recursing only into those without a renderer.
engine::Bounds InteractObjective::getBounds(engine::GameObject* obj) {
    engine::Bounds b = getRenderBounds(obj);
    if (b.size().x != 0.f || !obj) return b;
    b = engine::Bounds{obj->transform()->position(), glm::vec3(0.f)};
    for (engine::Transform* child : obj->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        engine::Renderer* renderer = go->GetComponent<engine::Renderer>();
        b = Encapsulate(b, renderer ? renderer->bounds() : getBounds(go));
    }
    return b;
}
