/*
 * Advances a distance along the path each update and places the object from it. The end flag stops
 * further movement once an end is reached; setting or clearing the path, or jumping to a distance,
 * lowers it again.
 */
#include "engine/path/SplineFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineFollower);

void SplineFollower::Reflect(TypeBuilder<SplineFollower>& t) {
    t.Field("spline", &SplineFollower::spline_);
    t.Field("followSpeed", &SplineFollower::followSpeed_);
    t.Field("follow", &SplineFollower::follow_);
    t.Field("applyRotation", &SplineFollower::applyRotation_);
}

// Leaves the object where it is; it moves to the new path at the next Update() that follows, or
// through SetDistance().
void SplineFollower::SetSpline(SplinePath* path) {
    spline_ = path;
    distance_ = 0.f;
    endRaised_ = false;
}

void SplineFollower::ClearSpline() {
    spline_.Reset();
    distance_ = 0.f;
    endRaised_ = false;
}

float SplineFollower::percent() const {
    SplinePath* s = spline_.Get();
    return s ? s->spline().DistanceToPercent(distance_) : 0.f;
}

void SplineFollower::SetDistance(float metres) {
    SplinePath* s = spline_.Get();
    distance_ = s ? std::clamp(metres, 0.f, s->Length()) : 0.f;
    endRaised_ = false;
    Place();
}

// Leaves the object untouched when the path has fewer than two points.
void SplineFollower::Place() {
    SplinePath* s = spline_.Get();
    if (!s || !s->spline().IsValid() || !transform()) return;
    if (applyRotation_)
        transform()->SetPositionAndRotation(s->EvaluatePosition(distance_), s->EvaluateRotation(distance_));
    else
        transform()->SetPosition(s->EvaluatePosition(distance_));
}

void SplineFollower::Update() {
    SplinePath* s = spline_.Get();
    if (!follow_ || !s || !s->spline().IsValid() || endRaised_) return;
    float length = s->Length();
    distance_ += followSpeed_ * Time::deltaTime;
    // Only the end being travelled towards counts, so starting at 0 with a positive speed raises
    // nothing. On a path of length 10, a step from 9.9 to 10.2 is clamped to 10 and raises 1.
    bool atEnd = followSpeed_ > 0.f && distance_ >= length;
    bool atStart = followSpeed_ < 0.f && distance_ <= 0.f;
    distance_ = std::clamp(distance_, 0.f, length);
    Place();
    if (atEnd || atStart) {
        // Set before the event, because a handler that calls SetSpline() clears it; setting it
        // afterwards would freeze the new path.
        endRaised_ = true;
        // The handler may hand over the next path at once; that path starts fresh.
        onEndReached.Invoke(atEnd ? 1.0 : 0.0);
    }
}

}  // namespace engine
