/*
 * Forwards the building calls to the sequence behind the handle and returns the handle for
 * chaining. Whether an item was accepted is not returned; a refused tween shows only in the log.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/tween/SequenceCore.h"

namespace engine::tween {

// Null for an empty handle or an ordinary tween, and the building calls then do nothing.
// IsSequence is what makes the static_cast valid, so it must be true only for SequenceCore.
SequenceCore* SequenceHandle::Sequence() const {
    auto core = Core();
    return core && core->IsSequence() ? static_cast<SequenceCore*>(core.get()) : nullptr;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto* s = Sequence()) s->Append(tween.Core());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto* s = Sequence()) s->Join(tween.Core());
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) {
    if (auto* s = Sequence()) s->Insert(atSeconds, tween.Core());
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto* s = Sequence()) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto* s = Sequence()) s->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* s = Sequence()) s->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace engine::tween
