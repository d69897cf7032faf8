/*
 * Stores a line's points with the width and colour of its two ends. WorldPositions converts the
 * points to world space when needed, and both the bounds and the draw list are built from its
 * result.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("positions", &LineRenderer::positions_);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace_);
    t.Field("startWidth", &LineRenderer::startWidth_);
    t.Field("endWidth", &LineRenderer::endWidth_);
    t.Field("startColor", &LineRenderer::startColor_);
    t.Field("endColor", &LineRenderer::endColor_);
}

// A negative count empties the line. Growing adds points at the origin, and shrinking drops points
// from the end.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.f)); }

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.f);
    return positions_[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Without a transform there is nothing to convert by, so the points are returned as stored.
    if (useWorldSpace_ || !transform()) return positions_;
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    for (auto& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    auto pts = WorldPositions();
    if (pts.empty()) return Bounds{transform() ? transform()->position() : glm::vec3(0.f), glm::vec3(0.f)};
    glm::vec3 mn = pts.front(), mx = pts.front();
    for (auto& p : pts) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Centre and half size: x from 1 to 5 gives 3 and 2. The line's width is not included.
    return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

}  // namespace engine
