/*
 * Turns pointer drags into a clamped knob offset and a stick value. Start records the rest
 * position and OnPointerDown the grab point; OnDrag measures from the grab point, so the knob does
 * not jump to the finger. Each handler runs Start itself if it has not run yet, because the rest
 * position is needed first.
 */
#include "engine/input/OnScreenStick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(OnScreenStick);

void OnScreenStick::Reflect(TypeBuilder<OnScreenStick>& t) {
    t.Inherit<OnScreenControl>();
    t.Field("movementRange", &OnScreenStick::movementRange);
}

void OnScreenStick::Start() {
    if (auto* rt = GetComponent<RectTransform>()) start_ = rt->anchoredPosition();
    pointerDown_ = start_;
    started_ = true;
}

bool OnScreenStick::ParentLocal(glm::vec2 screen, glm::vec2& local) const {
    Transform* p = transform()->parent();
    RectTransform* prt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!prt || !prt->ScreenPointToLocalPoint(screen, local)) return false;
    // In the anchored space of the knob: relative to its anchors, like its anchored position.
    auto* rt = GetComponent<RectTransform>();
    const glm::vec3 lp = transform()->localPosition();
    // Anchored and parent-local coordinates differ by a fixed offset, read off the knob itself.
    // With the knob at anchored (0, 0) and local (-200, -100), a touch at local (-190, -100)
    // becomes (10, 0).
    local += rt->anchoredPosition() - glm::vec2(lp.x, lp.y);
    return true;
}

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    if (!started_) Start();
    ParentLocal(e.position, pointerDown_);
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (!started_) Start();
    glm::vec2 local;
    if (!ParentLocal(e.position, local)) return;
    glm::vec2 delta = local - pointerDown_;
    const float len = glm::length(delta);
    // With a range of 50, a drag of (60, 80) is 100 long and is halved to (30, 40), keeping its
    // direction; the value sent is (0.6, 0.8).
    if (movementRange > 0.f && len > movementRange) delta *= movementRange / len;
    if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition(start_ + delta);
    SendValueToControl(movementRange > 0.f ? delta / movementRange : glm::vec2(0.f));
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    if (!started_) Start();
    if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition(start_);
    // The next drag without its own press measures from the rest position again.
    pointerDown_ = start_;
    SentDefaultValueToControl();
}

}  // namespace engine
