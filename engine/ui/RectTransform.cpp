/*
 * Keeps an element's anchored rectangle in step with its Transform and converts points to and from
 * the screen. LayoutPlace supplies the parent's size, and it and the setters end in Apply, which
 * writes the pivot's place to the transform; before the first LayoutPlace the setters only store
 * values. LayoutSetScreenMatrix supplies the matrix for corners and hit tests, which is inverted
 * only when a point is asked for. The element's components, sorted by role, are cached here too.
 */
#include "engine/ui/RectTransform.h"

#include <glm/mat3x3.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRole.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/Selectable.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

// Uses the parent size last given to LayoutPlace, so a change of the parent shows here only after
// the next layout.
glm::vec2 RectTransform::size() const { return (anchorMax_ - anchorMin_) * parentSize_ + sizeDelta_; }

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    // The pivot is the origin: a 100 by 40 element with a centred pivot starts at (-50, -20).
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Set(glm::vec2& field, glm::vec2 v) {
    // Only a real change asks for a layout, but Apply runs either way and replaces an x or y set
    // through the transform in the meantime.
    if (field != v) Transform::NoteLayoutChange();
    field = v;
    Apply();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (anchorMin_ != min || anchorMax_ != max) Transform::NoteLayoutChange();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const int i = static_cast<int>(axis);
    // Solves size() for the delta: a size of 250 with anchors 0 and 1 in a parent of 300 gives
    // -50.
    const float delta = s - (anchorMax_[i] - anchorMin_[i]) * parentSize_[i];
    if (delta != sizeDelta_[i]) Transform::NoteLayoutChange();
    sizeDelta_[i] = delta;
    Apply();
}

void RectTransform::LayoutPlace(glm::vec2 parentSize, glm::vec2 parentPivot) {
    Transform* tr = transform();
    // This must run before the new parent values are stored, because the moved position was made
    // against the old parent size and pivot. Without it, Apply would move the element back to its
    // old anchored place.
    if (placed_ && tr) {
        const glm::vec3 lp = tr->localPosition();
        if (glm::vec2(lp.x, lp.y) != writtenLocal_) {
            // Moved through its transform since the last layout: the anchored position follows.
            anchoredPosition_ = RectMath::AnchoredPositionFor({lp.x, lp.y}, parentSize_, parentPivot_, anchorMin_,
                                                              anchorMax_, pivot_);
        }
    }
    // A new parent size changes this element's size, which its own layout group read before.
    if (!placed_ || parentSize != parentSize_ || parentPivot != parentPivot_) Transform::NoteLayoutChange();
    parentSize_ = parentSize;
    parentPivot_ = parentPivot;
    placed_ = true;
    Apply();
}

void RectTransform::Apply() {
    Transform* tr = transform();
    // Until the first layout the parent's size is not known, so there is no place to write.
    if (!placed_ || !tr) return;
    const auto p = RectMath::Place(parentSize_, parentPivot_, anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
    const glm::vec3 lp = tr->localPosition();
    // Recorded even when the transform already stands there, so that the next LayoutPlace can tell
    // a move made from outside from this one.
    writtenLocal_ = p.pivotPosition;
    // The transform's z is kept, since the layout only decides x and y.
    if (lp.x != p.pivotPosition.x || lp.y != p.pivotPosition.y) tr->SetLocalPosition({p.pivotPosition.x, p.pivotPosition.y, lp.z});
}

void RectTransform::LayoutSetScreenMatrix(const glm::mat3& m, bool onScreen) {
    toScreen_ = m;
    onScreen_ = onScreen;
    // The inverse belongs to the previous matrix, so it is worked out again at the next request.
    inverseKnown_ = false;
}

bool RectTransform::Invertible() const {
    if (!inverseKnown_) {
        inverseKnown_ = true;
        const glm::mat3& m = toScreen_;
        // The matrix is used as an affine one, so the determinant of its 2 by 2 part decides
        // whether it can be inverted. A scale of zero on one axis makes it 0, and the point
        // conversions then return false.
        const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        invertible_ = det != 0.f;
        if (invertible_) fromScreen_ = glm::inverse(m);
    }
    return invertible_;
}

bool RectTransform::CanvasPointToLocalPoint(glm::vec2 p, glm::vec2& local) const {
    // The matrix leads either to the screen or to canvas space, as onScreen_ tells, and each
    // conversion refuses the other kind. On failure `local` is left untouched.
    if (onScreen_ || !Invertible()) return false;
    // Multiplies by hand with the third coordinate taken as 1; glm indexes the column first, so
    // fromScreen_[2] is the translation.
    local = {fromScreen_[0][0] * p.x + fromScreen_[1][0] * p.y + fromScreen_[2][0],
             fromScreen_[0][1] * p.x + fromScreen_[1][1] * p.y + fromScreen_[2][1]};
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    if (!onScreen_ || !Invertible()) return false;
    local = {fromScreen_[0][0] * screen.x + fromScreen_[1][0] * screen.y + fromScreen_[2][0],
             fromScreen_[0][1] * screen.x + fromScreen_[1][1] * screen.y + fromScreen_[2][1]};
    return true;
}


const RectTransform::Parts& RectTransform::parts() const {
    const std::uint32_t changes = transform()->componentChanges();
    // The list is rebuilt only when the transform's component count of changes has moved on. The
    // returned reference is to the cached object, so a later rebuild replaces what it shows.
    if (parts_.parts.known && parts_.parts.componentChanges == changes) return parts_.parts;
    Parts p;
    p.known = true;
    p.componentChanges = changes;
    for (const auto& c : gameObject()->components()) {
        Component* raw = c.get();
        // Each kind's base class says so when the component is made (a graphic that were also a
        // selectable counts as a graphic), so no component's type is asked here.
        switch (raw->interfaceRole()) {
        // The casts are unchecked and rely on the role: a component that reports a role must
        // derive from the matching class.
        case kGraphicRole: p.graphics.push_back(static_cast<Graphic*>(raw)); break;
        case kCanvasGroupRole:
            // With several components of one kind, the last one wins for the group, canvas, mask
            // and layout; graphics and selectables are all kept, in component order.
            p.group = static_cast<CanvasGroup*>(raw);
            ++p.groupCount;
            break;
        case kCanvasRole: p.canvas = static_cast<Canvas*>(raw); break;
        case kRectMaskRole: p.mask = static_cast<RectMask*>(raw); break;
        case kLayoutGroupRole: p.layout = static_cast<LayoutGroup*>(raw); break;
        case kSelectableRole: p.selectables.push_back(static_cast<Selectable*>(raw)); break;
        default: break;
        }
    }
    parts_.parts = std::move(p);
    return parts_.parts;
}

RectTransform* RectTransform::Of(const GameObject* object) {
    Transform* t = object->transform();
    bool known = false;
    Component* cached = t->cachedLayoutRect(known);
    // `known` separates an object found to have no rectangle from one not asked about yet, so a
    // null answer is cached as well.
    if (known) return static_cast<RectTransform*>(cached);
    RectTransform* rect = object->GetComponent<RectTransform>();
    t->CacheLayoutRect(rect);
    return rect;
}

bool RectTransform::IsOn(const GameObject* object) {
    // The kept one is the first the object had that was not being destroyed when it was found;
    // one destroyed since then sends the question to the object's list.
    const RectTransform* rect = Of(object);
    if (rect && rect->IsDestroying()) rect = object->GetComponent<RectTransform>();
    return rect != nullptr;
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    const Rect r = rect();
    // Bottom left, top left, top right, bottom right in local space, where y points up.
    const glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 s = toScreen_ * glm::vec3(c[i], 1.f);
        out[i] = {s.x, s.y};
    }
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    // An element that is not on screen or has no inverse contains no point. `local` is read only
    // after the conversion has filled it.
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
