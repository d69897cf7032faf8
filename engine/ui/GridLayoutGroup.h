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

    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int ColumnCount(int children) const;
    void ArrangeChildren() override;
    void AppendLayoutKey(std::vector<float>& key) const override;
};

}  // namespace engine
