#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {
class Object;
}

namespace engine::tween {

class TweenCore;

// A weak handle to a running tween or sequence. Every call is safe on an empty or finished
// handle (it does nothing). Settings return the handle so they chain:
//   tween::Move(t, to, 0.3f).SetEase(Ease::Linear).OnComplete([this] { Arrived(); });
// Settings of a tween that has been put into a sequence belong to the sequence and are ignored.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(core) {}

    // Still running (or waiting for its delay), neither finished nor killed.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    // `loops` -1 repeats for ever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // True: runs on real time, unaffected by the game's time scale (menus while paused).
    TweenHandle& SetUpdate(bool unscaledTime);
    // The object KillAll and IsTweening know this tween by (value tweens have none of their own).
    TweenHandle& SetTarget(const Object* target);
    // The tween stops silently when this object is destroyed (a component whose callbacks it runs).
    TweenHandle& SetLink(const Object* owner);
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Path tweens: called with the index of each point reached, 0 being where the path started.
    TweenHandle& OnWaypointChange(std::function<void(int)> callback);

    void Pause();
    void Play();
    // With `complete` the tween jumps to its end and OnComplete runs; otherwise it just stops
    // where it is.
    void Kill(bool complete = false);
    void Reset() { core_.reset(); }

    bool operator==(const TweenHandle& other) const { return Core() == other.Core(); }

protected:
    friend class SequenceHandle;
    std::shared_ptr<TweenCore> Core() const;
    // The core when its settings may change (alive and not inside a sequence).
    std::shared_ptr<TweenCore> Editable() const;

    std::weak_ptr<TweenCore> core_;
};

}  // namespace engine::tween
