#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Moves its object along a path at a set speed while following is on, turning it to face the
// way of travel, and raises `onEndReached` once when it gets to the end (or back to the start
// when the speed is negative). The argument is where it stopped, 1 at the end, 0 at the start.
class SplineFollower : public Behaviour {
    ENGINE_COMPONENT(SplineFollower)
public:
    SplinePath* spline() const { return spline_.Get(); }
    // Takes a path and goes back to its start; following is left as it was.
    void SetSpline(SplinePath* path);
    void ClearSpline();
    float followSpeed() const { return followSpeed_; }
    void SetFollowSpeed(float metresPerSecond) { followSpeed_ = metresPerSecond; }
    bool follow() const { return follow_; }
    void SetFollow(bool on) { follow_ = on; }
    bool applyRotation() const { return applyRotation_; }
    void SetApplyRotation(bool on) { applyRotation_ = on; }

    float distance() const { return distance_; }
    // Jumps to a distance along the path and puts the object there.
    void SetDistance(float metres);
    float percent() const;
    // Puts the object on the path's first sample (position and rotation).
    void PlaceAtStart() { SetDistance(0.f); }
    bool HasReachedEnd() const { return endRaised_; }

    Event<double> onEndReached;

    void Update() override;
    static void Reflect(TypeBuilder<SplineFollower>& t);

private:
    void Place();

    Ref<SplinePath> spline_;
    float followSpeed_ = 1.f;
    bool follow_ = true;
    bool applyRotation_ = true;
    float distance_ = 0.f;
    bool endRaised_ = false;
};

}  // namespace engine
