#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

    float spacing = 0.f;
    // Stretch every child across the group's inner widthx.
    bool childControlWidth = false;

    void ArrangeChildren() override;
};

}  // namespace engine
