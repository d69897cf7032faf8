/*
 * Turns control points into a list of samples with a running distance beside each, then answers
 * queries by searching those distances. Constructor and setters all end in Rebuild(), which keeps
 * the two lists the same length and in step with the points and type. Queries read only the
 * samples, so even a curve is evaluated as short straight pieces.
 */
#include "engine/path/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kSamplesPerSegment = 32;
}

Spline::Spline(std::vector<glm::vec3> points, SplineType type) : points_(std::move(points)), type_(type) { Rebuild(); }

void Spline::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    Rebuild();
}

void Spline::SetType(SplineType type) {
    type_ = type;
    Rebuild();
}

// Needs a segment from 0 to the point count minus 2. At t = 0 the cubic gives p1 and at t = 1 it
// gives p2, so neighbouring segments meet without a gap.
glm::vec3 Spline::CurvePoint(int segment, float t) const {
    int last = static_cast<int>(points_.size()) - 1;
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    if (type_ == SplineType::Polyline) return glm::mix(p1, p2, t);
    // The end tangents mirror the neighbour so the curve starts and ends on its points.
    glm::vec3 p0 = segment > 0 ? points_[segment - 1] : p1 + (p1 - p2);
    glm::vec3 p3 = segment + 2 <= last ? points_[segment + 2] : p2 + (p2 - p1);
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

void Spline::Rebuild() {
    samples_.clear();
    cumulative_.clear();
    if (points_.empty()) return;
    samples_.push_back(points_.front());
    cumulative_.push_back(0.f);
    int segments = static_cast<int>(points_.size()) - 1;
    // A straight segment needs only its end point, so three points give 3 samples as a polyline
    // and 2 * 32 + 1 = 65 as a curve.
    int steps = type_ == SplineType::Polyline ? 1 : kSamplesPerSegment;
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= steps; ++i) {
            glm::vec3 p = CurvePoint(s, static_cast<float>(i) / steps);
            cumulative_.push_back(cumulative_.back() + glm::length(p - samples_.back()));
            samples_.push_back(p);
        }
    }
}

glm::vec3 Spline::EvaluatePosition(float distance) const {
    if (samples_.empty()) return glm::vec3(0.f);
    // Written as a negated comparison so that NaN also lands on the first sample instead of
    // reaching the search.
    if (samples_.size() == 1 || !(distance > 0.f)) return samples_.front();
    if (distance >= Length()) return samples_.back();
    // Finds the first sample strictly beyond the distance; the early returns guarantee one exists
    // and is not the first. With distances 0, 3, 3, 7, a query for 3 gives i = 3 and t = 0,
    // stepping past the duplicate.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    std::size_t i = static_cast<std::size_t>(it - cumulative_.begin());
    float span = cumulative_[i] - cumulative_[i - 1];
    float t = span > 0.f ? (distance - cumulative_[i - 1]) / span : 0.f;
    return glm::mix(samples_[i - 1], samples_[i], t);
}

glm::vec3 Spline::EvaluateTangent(float distance) const {
    if (samples_.size() < 2) return glm::vec3(0, 0, 1);
    float d = std::clamp(distance, 0.f, Length());
    // The direction of the sample span under the distance; zero-length spans are skipped.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    // At the full length the search runs off the end, so the index is pulled back to the last
    // span.
    std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()), 1, samples_.size() - 1);
    for (std::size_t k = i; k < samples_.size(); ++k) {
        glm::vec3 dir = samples_[k] - samples_[k - 1];
        if (glm::length(dir) > 1e-6f) return glm::normalize(dir);
    }
    // Only zero-length spans lie ahead, as when the path ends in repeated points, so the last real
    // direction before them is used.
    for (std::size_t k = i; k >= 1; --k) {
        glm::vec3 dir = samples_[k] - samples_[k - 1];
        if (glm::length(dir) > 1e-6f) return glm::normalize(dir);
    }
    return glm::vec3(0, 0, 1);
}

glm::quat Spline::EvaluateRotation(float distance, const glm::vec3& up) const {
    glm::vec3 forward = EvaluateTangent(distance);
    glm::vec3 u = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // An up vector parallel to the direction of travel leaves the roll undefined, so another axis
    // stands in: Z, or X when travel is itself mostly along Z.
    if (std::abs(glm::dot(forward, u)) > 0.9999f) u = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Left-handed look: +Z forward, +Y up, +X right.
    return glm::quatLookAtLH(forward, u);
}

float Spline::DistanceToPercent(float distance) const {
    float len = Length();
    // A path without length reports 0, which avoids dividing by zero.
    return len > 0.f ? std::clamp(distance / len, 0.f, 1.f) : 0.f;
}

float Spline::PercentToDistance(float percent) const { return std::clamp(percent, 0.f, 1.f) * Length(); }

}  // namespace engine
