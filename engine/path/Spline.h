#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class SplineType { Polyline, CatmullRom };

// A path through points, measured by distance along it. Catmull-Rom curves pass through every
// point; their length is taken from a dense sampling, so distances are exact to a few millimetres.
class Spline {
public:
    Spline() = default;
    Spline(std::vector<glm::vec3> points, SplineType type = SplineType::Polyline);

    void SetPoints(std::vector<glm::vec3> points);
    void SetType(SplineType type);
    const std::vector<glm::vec3>& points() const { return points_; }
    SplineType type() const { return type_; }

    bool IsValid() const { return points_.size() >= 2; }
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

    // Distances are clamped to [0, Length()]. With no point the origin, with one point that point.
    glm::vec3 EvaluatePosition(float distance) const;
    glm::vec3 EvaluateTangent(float distance) const;  // unit direction of travel
    // Faces the direction of travel with `up` kept as close to the world's up as it allows.
    glm::quat EvaluateRotation(float distance, const glm::vec3& up = glm::vec3(0, 1, 0)) const;
    // The fraction of the length (0..1) for a distance, and back.
    float DistanceToPercent(float distance) const;
    float PercentToDistance(float percent) const;

private:
    void Rebuild();
    glm::vec3 CurvePoint(int segment, float t) const;

    std::vector<glm::vec3> points_;
    SplineType type_ = SplineType::Polyline;
    std::vector<glm::vec3> samples_;   // dense polyline the distances are measured on
    std::vector<float> cumulative_;    // distance from the start to each sample
};

}  // namespace engine
