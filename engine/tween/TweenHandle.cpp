/*
 * Passes settings and commands on to a tween core that the handle holds only weakly, so keeping a
 * handle does not keep the tween alive. Each call first goes through one of two gates. Core() is
 * enough for the target, links and callbacks, which may still change inside a sequence, while
 * Editable() guards ease, loops, delay, time source, pausing and killing, which belong to the
 * sequence once the tween is nested.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

std::shared_ptr<TweenCore> TweenHandle::Core() const {
    auto core = core_.lock();
    // A dead core can still be locked while someone owns it, so the flag is tested as well as the
    // pointer.
    return core && !core->dead ? core : nullptr;
}

std::shared_ptr<TweenCore> TweenHandle::Editable() const {
    auto core = Core();
    if (core && core->nested) {
        Log::Warning("A tween inside a sequence is controlled by the sequence; the change is ignored");
        return nullptr;
    }
    return core;
}

bool TweenHandle::IsActive() const { return Core() != nullptr; }

bool TweenHandle::IsPlaying() const {
    auto core = Core();
    return core && !core->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto core = Editable()) core->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto core = Editable()) {
        // Any negative count means for ever and 0 becomes 1, so FullDuration never multiplies by
        // zero loops.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto core = Editable()) core->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto core = Editable()) core->unscaledTime = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (auto core = Core()) {
        core->target = target;
        // Clears the previous transform's game object, so Touches stops matching it.
        core->targetOwner = nullptr;
        // Links add up: this lifetime joins those already held, and the end of any one stops the
        // tween.
        if (target) core->AddLink(target->GetLifetime());
    }
    return *this;
}

TweenHandle& TweenHandle::SetLink(const Object* owner) {
    if (auto core = Core(); core && owner) core->AddLink(owner->GetLifetime());
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (auto core = Core()) core->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto core = Core()) core->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto core = Core()) core->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnWaypointChange(std::function<void(int)> callback) {
    if (auto core = Core()) core->onWaypoint = std::move(callback);
    return *this;
}

void TweenHandle::Pause() {
    if (auto core = Editable()) core->paused = true;
}

void TweenHandle::Play() {
    if (auto core = Editable()) core->paused = false;
}

void TweenHandle::Kill(bool complete) {
    auto core = Editable();
    if (!core) return;
    // Complete runs onComplete before this call returns; a plain kill only sets the flag, and
    // TweenSystem drops the core in a later sweep.
    if (complete) core->Complete();
    else core->dead = true;
}

}  // namespace engine::tween
