#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// Stacks the children left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t);

    // Stretch every child across the group's inner height.
    UiSetting<bool> childControlHeight = false;

protected:
    bool ControlsChildBreadth() const override { return childControlHeight; }
};

}  // namespace engine
