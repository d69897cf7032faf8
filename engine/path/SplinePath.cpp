/*
 * Keeps local points and builds the world-space spline from them on demand. Setters only mark the
 * cache stale, so several changes in a row cost one rebuild at the next query.
 */
#include "engine/path/SplinePath.h"

#include "engine/core/Transform.h"
#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(SplineType, {{"Polyline", SplineType::Polyline}, {"CatmullRom", SplineType::CatmullRom}});
ENGINE_REGISTER_COMPONENT(SplinePath);

void SplinePath::Reflect(TypeBuilder<SplinePath>& t) {
    t.Field("points", &SplinePath::points_);
    t.Field("type", &SplinePath::type_);
}

void SplinePath::SetPoints(std::vector<glm::vec3> localPoints) {
    points_ = std::move(localPoints);
    dirty_ = true;
}

void SplinePath::SetType(SplineType type) {
    type_ = type;
    dirty_ = true;
}

const Spline& SplinePath::spline() const {
    Transform* t = transform();
    unsigned long long v = t ? t->version() : 0;
    // Rebuilds after an edit or when the transform's version differs from the one last used.
    // Points are converted before sampling, so lengths are measured in world space. The returned
    // reference is to the cache, whose contents a later call may replace.
    if (dirty_ || v != version_) {
        std::vector<glm::vec3> world;
        world.reserve(points_.size());
        for (auto& p : points_) world.push_back(t ? t->TransformPoint(p) : p);
        world_ = Spline(std::move(world), type_);
        version_ = v;
        dirty_ = false;
    }
    return world_;
}

}  // namespace engine
