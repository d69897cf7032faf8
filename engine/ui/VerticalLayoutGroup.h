#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

    float spacing = 0.f;
    // Stretch every child across the group's inner width.
    bool childControlWidth = false;
    // The group's own height follows its children (padding, every child, the spacing), so a
    // list inside a scroll view is as long as what it holds. A child that is itself such a
    // group counts with the height it will take.
    bool fitHeight = false;

    void ArrangeChildren() override;
    void AppendLayoutKey(std::vector<float>& key) const override;
    // The height the group takes when it fits its children.
    float PreferredHeight() const;
};

}  // namespace engine
