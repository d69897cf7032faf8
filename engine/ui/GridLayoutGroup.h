#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Lays the children out in cells of one size, row by row from the top left; as many columns as
// fit, or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

    // Written like plain fields; a new value lays the interface out again.
    UiSetting<glm::vec2> cellSize = glm::vec2(100.f, 100.f);
    UiSetting<glm::vec2> spacing = glm::vec2(0.f, 0.f);
    UiSetting<GridConstraint> constraint = GridConstraint::Flexible;
    UiSetting<int> constraintCount = 2;

    int ColumnCount(int children) const;
    void ArrangeChildren() override;
};

}  // namespace engine
