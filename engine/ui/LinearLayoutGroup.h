#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks the children along one axis, left to right or top to bottom, `spacing` apart. Scenes
// name it by its axis (HorizontalLayoutGroup, VerticalLayoutGroup); those two only choose the
// axis and give its settings their authored names.
class LinearLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    explicit LinearLayoutGroup(Axis axis) : axis_(axis) {}
    static void Reflect(TypeBuilder<LinearLayoutGroup>& t);

    UiSetting<float> spacing = 0.f;

    Axis axis() const { return axis_; }
    void ArrangeChildren() override;
    // The group's length along its axis when it fits its children: padding, every child, the
    // spacing; a child that is itself a fitting group along the same axis counts with the
    // length it will take.
    float PreferredLength() const;

protected:
    // Every child is stretched across the group's inner breadth.
    virtual bool ControlsChildBreadth() const = 0;
    // The group's own length follows its children, so a list inside a scroll view is as long
    // as what it holds.
    virtual bool FitsLength() const { return false; }

private:
    float ChildLength(const RectTransform* child) const;
    Axis axis_;
};

}  // namespace engine
