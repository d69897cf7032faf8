#include "engine/ui/RectTransform.h"

#include <glm/mat3x3.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/RectMath.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

glm::vec2 RectTransform::size() const { return (anchorMax_ - anchorMin_) * parentSize_ + sizeDelta_; }

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const int i = static_cast<int>(axis);
    sizeDelta_[i] = s - (anchorMax_[i] - anchorMin_[i]) * parentSize_[i];
    Apply();
}

void RectTransform::LayoutPlace(glm::vec2 parentSize, glm::vec2 parentPivot) {
    Transform* tr = transform();
    if (placed_ && tr) {
        const glm::vec3 lp = tr->localPosition();
        if (glm::vec2(lp.x, lp.y) != writtenLocal_) {
            // Moved through its transform since the last layout: the anchored position follows.
            anchoredPosition_ = RectMath::AnchoredPositionFor({lp.x, lp.y}, parentSize_, parentPivot_, anchorMin_,
                                                              anchorMax_, pivot_);
        }
    }
    parentSize_ = parentSize;
    parentPivot_ = parentPivot;
    placed_ = true;
    Apply();
}

void RectTransform::Apply() {
    Transform* tr = transform();
    if (!placed_ || !tr) return;
    const auto p = RectMath::Place(parentSize_, parentPivot_, anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
    const glm::vec3 lp = tr->localPosition();
    writtenLocal_ = p.pivotPosition;
    if (lp.x != p.pivotPosition.x || lp.y != p.pivotPosition.y) tr->SetLocalPosition({p.pivotPosition.x, p.pivotPosition.y, lp.z});
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    if (!onScreen_) return false;
    const float det = toScreen_[0][0] * toScreen_[1][1] - toScreen_[1][0] * toScreen_[0][1];
    if (det == 0.f) return false;
    const glm::vec3 l = glm::inverse(toScreen_) * glm::vec3(screen, 1.f);
    local = {l.x, l.y};
    return true;
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    const Rect r = rect();
    const glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 s = toScreen_ * glm::vec3(c[i], 1.f);
        out[i] = {s.x, s.y};
    }
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
