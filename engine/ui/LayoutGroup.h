#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UiSetting.h"
#include "engine/ui/InterfaceRole.h"

namespace engine {

class RectTransform;

enum class ChildAlignment { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Places the active children of its element one after another (the kinds below), inside the
// padding, `spacing` apart, the block aligned by `childAlignment`. Children keep their own
// sizes unless the group controls them. It runs at every layout, before the children are placed.
class LayoutGroup : public Behaviour {
public:
    LayoutGroup() { SetInterfaceRole(kLayoutGroupRole); }
    static void Reflect(TypeBuilder<LayoutGroup>& t);

    // Written like plain fields; a new value lays the interface out again.
    RectOffset padding;
    UiSetting<ChildAlignment> childAlignment = ChildAlignment::UpperLeft;

    virtual void ArrangeChildren() = 0;

    void Awake() override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Fraction of the free space before the block, per axis (x: 0 left; y: 0 top).
    glm::vec2 AlignmentFactor() const;
    // Puts a child's top-left corner at (x, y) measured from the group's top-left corner
    // (y grows downwards) and sets its size.
    void PlaceChild(RectTransform* child, glm::vec2 topLeft, glm::vec2 size) const;
};

}  // namespace engine
