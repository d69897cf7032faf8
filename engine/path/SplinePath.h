#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/path/Spline.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A fixed path in the scene (a car's way in to a pump, a truck's way out): points in the
// object's own space, joined straight or by a Catmull-Rom curve, measured in metres.
class SplinePath : public Component {
    ENGINE_COMPONENT(SplinePath)
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec3> localPoints);
    SplineType type() const { return type_; }
    void SetType(SplineType type);

    // The path in world space, following the object when it moves.
    const Spline& spline() const;
    float Length() const { return spline().Length(); }
    glm::vec3 EvaluatePosition(float distance) const { return spline().EvaluatePosition(distance); }
    glm::quat EvaluateRotation(float distance) const { return spline().EvaluateRotation(distance); }
    glm::vec3 EvaluateTangent(float distance) const { return spline().EvaluateTangent(distance); }

    static void Reflect(TypeBuilder<SplinePath>& t);

private:
    std::vector<glm::vec3> points_;
    SplineType type_ = SplineType::CatmullRom;
    mutable Spline world_;
    mutable unsigned long long version_ = ~0ull;
    mutable bool dirty_ = true;
};

}  // namespace engine
