#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine::tween {

// A handle to a sequence: a timeline of tweens, pauses and callbacks played as one tween.
// Build it before it first plays (in the same frame it was made); afterwards it cannot change.
//   auto s = tween::Sequence();
//   s.Append(tween::LocalRotate(head, {0, 0, roll}, t)).Append(tween::LocalRotate(head, {}, t));
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}

    // After everything added so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the same time as the last thing added.
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    class SequenceCore* Sequence() const;
};

}  // namespace engine::tween
