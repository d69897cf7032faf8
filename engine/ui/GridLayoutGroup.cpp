/*
 * Places the children in equal cells, filling a row before starting the next. ArrangeChildren gets
 * the columns from ColumnCount, derives the rows, aligns the whole block inside the padding and
 * passes each cell to the base class's PlaceChild.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);
ENGINE_REGISTER_ENUM(GridConstraint, {{"Flexible", GridConstraint::Flexible},
                                      {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                      {"FixedRowCount", GridConstraint::FixedRowCount}});

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::ColumnCount(int n) const {
    const int count = std::max(1, constraintCount.get());
    switch (constraint.get()) {
        case GridConstraint::FixedColumnCount: return count;
        // Rounds up so the children never need more than `count` rows: 7 children in 3 rows give
        // (7 + 3 - 1) / 3 = 3 columns.
        case GridConstraint::FixedRowCount: return std::max(1, (n + count - 1) / count);
        case GridConstraint::Flexible: break;
    }
    auto* self = GetComponent<RectTransform>();
    const float inner = self ? self->size().x - padding.left - padding.right : 0.f;
    const float step = cellSize->x + spacing->x;
    // A step of zero or less cannot divide the width, so all children go in one row.
    if (step <= 0.f) return std::max(1, n);
    // The last column has no gap after it, so one gap is added to the width first: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing
    // a column that fits exactly.
    return std::max(1, int(std::floor((inner + spacing->x + 0.001f) / step)));
}

void GridLayoutGroup::ArrangeChildren() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const auto children = LayoutChildren();
    const int n = int(children.size());
    if (n == 0) return;
    // Unused columns would widen the block and shift its alignment.
    const int cols = std::min(ColumnCount(n), n);
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 inner = self->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 cell = cellSize, gap = spacing;
    const glm::vec2 block(cols * cell.x + (cols - 1) * gap.x, rows * cell.y + (rows - 1) * gap.y);
    const glm::vec2 align = AlignmentFactor();
    // A block larger than the inner space starts at the padding and runs over on the right or
    // bottom.
    const glm::vec2 start(padding.left + std::max(0.f, inner.x - block.x) * align.x,
                          padding.top + std::max(0.f, inner.y - block.y) * align.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        PlaceChild(children[size_t(i)], start + glm::vec2(col * (cell.x + gap.x), row * (cell.y + gap.y)), cell);
    }
}

}  // namespace engine
