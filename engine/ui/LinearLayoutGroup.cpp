/*
 * Stacks children along the axis given at construction; indexing vectors by axis lets one routine
 * serve rows and columns. A group that fits its length first resizes itself from its children,
 * then places them in the space that results. Nested groups that fit along the same axis are
 * measured recursively, so the outer length does not depend on the inner group having been
 * arranged already.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LinearLayoutGroup::Reflect(TypeBuilder<LinearLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("spacing", &LinearLayoutGroup::spacing);
}

float LinearLayoutGroup::ChildLength(const RectTransform* child) const {
    const int along = static_cast<int>(axis_);
    auto* group = dynamic_cast<LinearLayoutGroup*>(child->parts().layout);
    // Such a group may not have resized itself yet, so its size delta could still hold an old
    // length.
    if (group && group->axis_ == axis_ && group->IsEnabled() && group->FitsLength()) return group->PreferredLength();
    return child->sizeDelta()[along];
}

float LinearLayoutGroup::PreferredLength() const {
    const auto children = LayoutChildren();
    float total = axis_ == Axis::Vertical ? padding.top + padding.bottom : padding.left + padding.right;
    for (size_t i = 0; i < children.size(); ++i) total += ChildLength(children[i]) + (i ? spacing.get() : 0.f);
    return total;
}

void LinearLayoutGroup::ArrangeChildren() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    // Index of the axis the children follow one another on, and of the one across it.
    const int along = static_cast<int>(axis_);
    const int across = 1 - along;
    // Has to come before the inner space is measured below, because size() includes the size delta
    // written here.
    if (FitsLength()) {
        const float length = PreferredLength();
        if (self->sizeDelta()[along] != length) {
            glm::vec2 size = self->sizeDelta();
            size[along] = length;
            self->SetSizeDelta(size);
        }
    }
    const auto children = LayoutChildren();
    const glm::vec2 inner = self->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    float total = 0.f;
    for (size_t i = 0; i < children.size(); ++i) total += ChildLength(children[i]) + (i ? spacing.get() : 0.f);
    const glm::vec2 align = AlignmentFactor();
    const glm::vec2 start(padding.left, padding.top);
    // Only free space is shared out: 300 inside with 200 of children, centred, starts 50 after the
    // padding. Children that are too long start at the padding and overflow the far end.
    float at = start[along] + std::max(0.f, inner[along] - total) * align[along];
    for (auto* c : children) {
        glm::vec2 size = c->sizeDelta();
        size[along] = ChildLength(c);
        if (ControlsChildBreadth()) size[across] = inner[across];
        glm::vec2 topLeft;
        topLeft[along] = at;
        // Free space is not clamped on this axis, so a centred child broader than the group sticks
        // out equally on both sides. A stretched child leaves none.
        topLeft[across] = start[across] + (inner[across] - size[across]) * align[across];
        PlaceChild(c, topLeft, size);
        at += size[along] + spacing;
    }
}

}  // namespace engine
