#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("spacing", &HorizontalLayoutGroup::spacing);
    t.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
}

void HorizontalLayoutGroup::AppendLayoutKey(std::vector<float>& key) const {
    LayoutGroup::AppendLayoutKey(key);
    key.insert(key.end(), {spacing, float(childControlHeight)});
}

void HorizontalLayoutGroup::ArrangeChildren() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const auto children = LayoutChildren();
    const glm::vec2 inner = self->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    float total = 0.f;
    for (size_t i = 0; i < children.size(); ++i) total += children[i]->sizeDelta().x + (i ? spacing : 0.f);
    const glm::vec2 align = AlignmentFactor();
    float x = padding.left + std::max(0.f, inner.x - total) * align.x;
    for (auto* c : children) {
        glm::vec2 size = c->sizeDelta();
        if (childControlHeight) size.y = inner.y;
        const float y = padding.top + (inner.y - size.y) * align.y;
        PlaceChild(c, {x, y}, size);
        x += size.x + spacing;
    }
}

}  // namespace engine
