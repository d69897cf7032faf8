#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t);

    float spacing = 0.f;
    // Stretch every child across the group's inner yheight.
    bool childControlHeight = false;

    void ArrangeChildren() override;
    void AppendLayoutKey(std::vector<float>& key) const override;
};

}  // namespace engine
