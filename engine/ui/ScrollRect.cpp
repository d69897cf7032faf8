/*
 * Scrolls a content rectangle behind a view by changing its anchored position. Drags, the wheel,
 * coasting and SetNormalizedPosition all go through MoveContentTo, which respects the enabled
 * axes, clamps and tells the listeners. Bounds supplies both rectangles in the view's space to the
 * clamping and to the normalized position. A drag also measures a velocity, which LateUpdate
 * spends once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);
ENGINE_REGISTER_ENUM(ScrollMovementType, {{"Unrestricted", ScrollMovementType::Unrestricted},
                                          {"Clamped", ScrollMovementType::Clamped}});

// Only the settings are listed here; the drag state and the velocity belong to the running object.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::Awake() {
    // View falls back to this object's own rectangle when no viewport is set, so there has to be
    // one.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// On false the outputs may be unset or only partly filled, so callers must not read them.
bool ScrollRect::Bounds(glm::vec2& cMin, glm::vec2& cMax, glm::vec2& vMin, glm::vec2& vMax) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    const Rect vr = v->rect();
    vMin = {vr.x, vr.y};
    vMax = {vr.x + vr.width, vr.y + vr.height};
    const Rect cr = c->rect();
    if (c->transform()->parent() == v->transform()) {
        // The usual case, the content directly inside the view: exact, even before a layout.
        const glm::vec3 lp = c->transform()->localPosition();
        const glm::vec3 ls = c->transform()->localScale();
        const glm::vec2 a = glm::vec2(lp.x, lp.y) + glm::vec2(cr.x * ls.x, cr.y * ls.y);
        const glm::vec2 b = a + glm::vec2(cr.width * ls.x, cr.height * ls.y);
        // A negative scale swaps the corners, so they are sorted again.
        cMin = glm::min(a, b);
        cMax = glm::max(a, b);
        return true;
    }
    // Deeper content: its corners taken into the view's space through the last layout.
    glm::vec2 corners[4];
    c->GetScreenCorners(corners);
    cMin = glm::vec2(1e30f);
    cMax = glm::vec2(-1e30f);
    for (auto& p : corners) {
        glm::vec2 local;
        if (!v->ScreenPointToLocalPoint(p, local)) return false;
        cMin = glm::min(cMin, local);
        cMax = glm::max(cMax, local);
    }
    return true;
}

// Gives the shift that would bring the content back to the view's edges, zero where nothing needs
// correcting. It moves nothing itself.
glm::vec2 ScrollRect::ClampOffset() const {
    glm::vec2 cMin, cMax, vMin, vMax;
    if (movementType == ScrollMovementType::Unrestricted || !Bounds(cMin, cMax, vMin, vMax)) return glm::vec2(0.f);
    glm::vec2 offset(0.f);
    RectTransform* c = content.Get();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float mn = cMin[a], mx = cMax[a];
        const float extra = (vMax[a] - vMin[a]) - (mx - mn);
        // Pads the content to exactly the view's size, shared out by the pivot. With a view of
        // 100, content of 60 and a pivot of 1, the 40 spare units all go below, so the content
        // rests against the upper edge.
        if (extra > 0.f) {
            // Content smaller than the view: it stays where its pivot puts it.
            mn -= extra * c->pivot()[a];
            mx += extra * (1.f - c->pivot()[a]);
        }
        // The content is now at least as large as the view, so a gap can be open on one side only.
        // For a view of 0 to 100 and content of 20 to 220 the shift is -20.
        if (mn > vMin[a]) offset[a] = vMin[a] - mn;
        else if (mx < vMax[a]) offset[a] = vMax[a] - mx;
    }
    return offset;
}

void ScrollRect::MoveContentTo(glm::vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 p = c->anchoredPosition();
    if (horizontal) p.x = anchored.x;
    if (vertical) p.y = anchored.y;
    if (p == c->anchoredPosition()) return;
    // The move comes first because ClampOffset measures the content where it stands. Listeners are
    // told last and so get the corrected position.
    c->SetAnchoredPosition(p);
    const glm::vec2 o = ClampOffset();
    if (o != glm::vec2(0.f)) c->SetAnchoredPosition(c->anchoredPosition() + o);
    onValueChanged.Invoke(normalizedPosition());
}

// A press stops coasting content at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    RectTransform* v = View();
    // From where the finger went down, so the content stays under it although the drag only
    // begins once the finger has moved a little.
    if (!v || !v->ScreenPointToLocalPoint(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    prevPosition_ = contentStart_;
    velocity_ = glm::vec2(0.f);
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!View()->ScreenPointToLocalPoint(e.position, local)) return;
    // Measured from the start of the drag and not added up frame by frame, so a finger that
    // overshoots an edge and comes back finds the content under it again.
    MoveContentTo(contentStart_ + (local - pointerStart_));
    const float dt = Time::unscaledDeltaTime;
    const glm::vec2 now = content->anchoredPosition();
    // Half old and half new, which smooths uneven pointer steps: from rest, a frame at 400 units
    // per second gives 200. The position is read after clamping, so pushing against an edge lowers
    // the speed.
    if (dt > 0.f) velocity_ = glm::mix(velocity_, (now - prevPosition_) / dt, 0.5f);
    prevPosition_ = now;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    // With inertia the velocity is left in place for LateUpdate to use.
    if (!inertia) velocity_ = glm::vec2(0.f);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // The wheel is ignored during a drag, since the next OnDrag would place the content from the
    // drag's start anyway.
    if (!IsActiveAndEnabled() || !content || dragging_) return;
    glm::vec2 wheel = e.scrollDelta;
    // A list that only scrolls one way takes either wheel direction for it.
    if (vertical && !horizontal && wheel.y == 0.f) wheel.y = -wheel.x;
    if (horizontal && !vertical && wheel.x == 0.f) wheel.x = -wheel.y;
    velocity_ = glm::vec2(0.f);
    // Turning the wheel away from the player shows what is above (or to the left).
    MoveContentTo(content->anchoredPosition() + glm::vec2(-wheel.x, -wheel.y) * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    if (velocity_ == glm::vec2(0.f) || dragging_ || !content) return;
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0.f) return;
    // Raising the rate to the power of the elapsed time makes the slowdown independent of the
    // frame rate: two steps of half a second multiply to the same factor as one of a second.
    velocity_ *= std::pow(decelerationRate, dt);
    // The decay alone would only approach zero, so below one unit per second the movement is
    // ended.
    if (glm::length(velocity_) < 1.f) {
        velocity_ = glm::vec2(0.f);
        return;
    }
    const glm::vec2 before = content->anchoredPosition();
    MoveContentTo(before + velocity_ * dt);
    // Compares the real move with the one asked for. At 600 units per second over 0.1 s the step
    // is 60, and an axis that moved less than 30 loses its speed.
    const glm::vec2 moved = content->anchoredPosition() - before;
    // Hitting an edge stops the movement along that axis.
    for (int a = 0; a < 2; ++a)
        if (std::fabs(moved[a]) < std::fabs(velocity_[a] * dt) * 0.5f) velocity_[a] = 0.f;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    glm::vec2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return glm::vec2(0.f);
    glm::vec2 out(0.f);
    for (int a = 0; a < 2; ++a) {
        // The range is how far the content can travel. Content 300 high in a view of 100 has 200,
        // and with its lower edge 50 below the view's the result is 0.25. Content that fits has no
        // range and reports 0.
        const float range = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        out[a] = range <= 0.f ? 0.f : Mathf::Clamp01((vMin[a] - cMin[a]) / range);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    glm::vec2 cMin, cMax, vMin, vMax;
    RectTransform* c = content.Get();
    if (!c || !Bounds(cMin, cMax, vMin, vMax)) return;
    glm::vec2 target = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
        if (range <= 0.f) continue;
        // The reverse of normalizedPosition: 0.25 of a range of 200 puts the content's lower edge
        // 50 below the view's. Only the difference from the present edge is added, so anchors and
        // pivot need no separate handling.
        const float wantMin = vMin[a] - Mathf::Clamp01(n[a]) * range;
        target[a] += wantMin - cMin[a];
    }
    MoveContentTo(target);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

}  // namespace engine
