#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// Stacks the children top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

    // Stretch every child across the group's inner width.
    UiSetting<bool> childControlWidth = false;
    // The group's own height follows its children (padding, every child, the spacing), so a
    // list inside a scroll view is as long as what it holds. A child that is itself such a
    // group counts with the height it will take.
    UiSetting<bool> fitHeight = false;

    // The height the group takes when it fits its children.
    float PreferredHeight() const { return PreferredLength(); }

protected:
    bool ControlsChildBreadth() const override { return childControlWidth; }
    bool FitsLength() const override { return fitHeight; }
};

}  // namespace engine
