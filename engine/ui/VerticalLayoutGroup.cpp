#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::AppendLayoutKey(std::vector<float>& key) const {
    LayoutGroup::AppendLayoutKey(key);
    key.insert(key.end(), {spacing, float(childControlWidth), float(fitHeight)});
}

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("spacing", &VerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
    t.Field("fitHeight", &VerticalLayoutGroup::fitHeight);
}

namespace {
float ChildHeight(RectTransform* child) {
    auto* group = dynamic_cast<VerticalLayoutGroup*>(child->parts().layout.Get());
    return group && group->IsEnabled() && group->fitHeight ? group->PreferredHeight() : child->sizeDelta().y;
}
}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
    const auto children = LayoutChildren();
    float total = padding.top + padding.bottom;
    for (size_t i = 0; i < children.size(); ++i) total += ChildHeight(children[i]) + (i ? spacing : 0.f);
    return total;
}

void VerticalLayoutGroup::ArrangeChildren() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    if (fitHeight) {
        const float h = PreferredHeight();
        if (self->sizeDelta().y != h) self->SetSizeDelta({self->sizeDelta().x, h});
    }
    const auto children = LayoutChildren();
    const glm::vec2 inner = self->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    float total = 0.f;
    for (size_t i = 0; i < children.size(); ++i) total += ChildHeight(children[i]) + (i ? spacing : 0.f);
    const glm::vec2 align = AlignmentFactor();
    float y = padding.top + std::max(0.f, inner.y - total) * align.y;
    for (auto* c : children) {
        glm::vec2 size(c->sizeDelta().x, ChildHeight(c));
        if (childControlWidth) size.x = inner.x;
        const float x = padding.left + (inner.x - size.x) * align.x;
        PlaceChild(c, {x, y}, size);
        y += size.y + spacing;
    }
}

}  // namespace engine
