/*
 * Holds the steps that layout groups share: picking the children that take part, turning the
 * alignment into fractions and writing a child's rectangle. Groups work from their top-left corner
 * with y downwards, and PlaceChild converts that to anchored coordinates with y upwards.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_ENUM(ChildAlignment, {{"UpperLeft", ChildAlignment::UpperLeft}, {"UpperCenter", ChildAlignment::UpperCenter},
                                      {"UpperRight", ChildAlignment::UpperRight}, {"MiddleLeft", ChildAlignment::MiddleLeft},
                                      {"MiddleCenter", ChildAlignment::MiddleCenter}, {"MiddleRight", ChildAlignment::MiddleRight},
                                      {"LowerLeft", ChildAlignment::LowerLeft}, {"LowerCenter", ChildAlignment::LowerCenter},
                                      {"LowerRight", ChildAlignment::LowerRight}});

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        // Inactive children take up no room, and neither do those without a RectTransform.
        if (!c->gameObject()->activeSelf()) continue;
        if (auto* rt = RectTransform::Of(c->gameObject())) out.push_back(rt);
    }
    return out;
}

glm::vec2 LayoutGroup::AlignmentFactor() const {
    // The enum runs in rows of three, so the remainder is the column and the quotient the row:
    // MiddleRight is 5, which gives (1, 0.5).
    const int a = static_cast<int>(childAlignment.get());
    return {float(a % 3) * 0.5f, float(a / 3) * 0.5f};
}

void LayoutGroup::PlaceChild(RectTransform* child, glm::vec2 topLeft, glm::vec2 size) const {
    // With both anchors on the parent's top-left corner, the size delta is the child's whole size
    // and the position is measured from that corner.
    child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child->SetSizeDelta(size);
    const glm::vec2 pivot = child->pivot();
    // The anchored position is that of the pivot: a 100 by 40 child at (10, 20) with a centred
    // pivot gets (60, -40).
    child->SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1.f - pivot.y) * size.y});
}

}  // namespace engine
