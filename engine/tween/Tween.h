#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Tweens: values that move over time, played by the current world's TweenSystem once per frame
// after Update and the routines. A tween starts from wherever its target is when it first plays
// (after its delay), eases with OutQuad unless told otherwise, and a zero-length tween still
// completes, on the next step. A tween whose target is destroyed stops silently, without its
// OnComplete.
namespace engine::tween {

TweenHandle Move(Transform* target, glm::vec3 to, float seconds);
TweenHandle LocalMove(Transform* target, glm::vec3 to, float seconds);
// To Euler angles in degrees, the shortest way round.
TweenHandle Rotate(Transform* target, glm::vec3 eulerTo, float seconds);
TweenHandle LocalRotate(Transform* target, glm::vec3 eulerTo, float seconds);
TweenHandle Scale(Transform* target, glm::vec3 to, float seconds);
TweenHandle Scale(Transform* target, float to, float seconds);
// Moves to `to` in `jumps` hops of `power` metres, in world space.
TweenHandle Jump(Transform* target, glm::vec3 to, float power, int jumps, float seconds);
// Shakes out from the start value towards `punch` and back, `vibrato` times a second, ending
// where it began. `elasticity` 0..1 is how far it swings past the start on the way back.
TweenHandle PunchPosition(Transform* target, glm::vec3 punch, float seconds, int vibrato = 10, float elasticity = 1.f);
TweenHandle PunchScale(Transform* target, glm::vec3 punch, float seconds, int vibrato = 10, float elasticity = 1.f);
TweenHandle PunchRotation(Transform* target, glm::vec3 punchDegrees, float seconds, int vibrato = 10,
                          float elasticity = 1.f);
// Along world-space points from where the target is, at a constant speed. `resolution` is the
// number of samples per segment of a curved path. With `orient` the target turns to face along
// the path as `mode` allows.
TweenHandle Path(Transform* target, std::vector<glm::vec3> points, float seconds, PathType type = PathType::Linear,
                 PathMode mode = PathMode::Full3D, int resolution = 10, bool orient = false);
// Any value, through a setter called every frame.
TweenHandle Value(float from, float to, float seconds, std::function<void(float)> setter);
TweenHandle Value(glm::vec3 from, glm::vec3 to, float seconds, std::function<void(glm::vec3)> setter);
TweenHandle Value(Color from, Color to, float seconds, std::function<void(Color)> setter);
// Calls `done` after `seconds`.
TweenHandle Delay(float seconds, std::function<void()> done = {});
SequenceHandle Sequence();

// Stops every tween moving `target` (a transform, its game object, or a SetTarget object);
// `complete` jumps them to their end and runs their OnComplete. Returns how many stopped.
int KillAll(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace engine::tween
