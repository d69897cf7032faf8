#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine::tween {

// The state every tween and sequence shares. Time runs in seconds from the tween's creation,
// its delay included: Goto(t) shows the tween as it is at time t. Game code holds TweenHandles,
// never this.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Seconds of one loop, without the delay.
    virtual double LoopDuration() const = 0;
    // Captures the start values, the first time the tween actually plays.
    virtual void Startup() {}
    // Shows progress (eased, 0..1 within one loop) of loop `loop` (counted from 0).
    virtual void Apply(float eased, int loop) {}
    // Shows the tween at time `t` (clamped to the tween's length). Sequences override it to play
    // their children and callbacks between the previous time and `t`.
    virtual void Goto(double t, bool fireCallbacks);
    virtual bool IsSequence() const { return false; }
    // The tween moves this object (directly or through a child of a sequence).
    virtual bool Touches(const Object* object) const;
    // False once the target or a linked object has been destroyed.
    bool LinksAlive() const {
        if (link && !link->alive) return false;
        for (auto& l : moreLinks)
            if (!l->alive) return false;
        return true;
    }

    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : delay + LoopDuration() * loops;
    }
    // Steps a top-level tween; true when it has just finished.
    bool Advance(double dt);
    // Goes to the end (of the current loop when it loops for ever) and completes.
    void Complete();
    void Finish();  // OnComplete and death

    // Settings.
    float delay = 0.f;
    int loops = 1;  // -1 = for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaledTime = false;

    // What it moves: the object itself (for KillAll / IsTweening) and every lifetime that ends it.
    const Object* target = nullptr;
    const Object* targetOwner = nullptr;  // the game object of a target transform
    void AddLink(std::shared_ptr<Lifetime> life) {
        if (!link) link = std::move(life);
        else moreLinks.push_back(std::move(life));
    }

    std::shared_ptr<Lifetime> link;  // usually the target's; kept inline, it is checked every frame
    std::vector<std::shared_ptr<Lifetime>> moreLinks;

    std::function<void()> onStart, onUpdate, onComplete;
    std::function<void(int)> onWaypoint;  // path tweens: index of the point reached (0 = start)

    // State.
    double elapsed = 0.0;
    bool started = false;
    bool dead = false;  // killed or completed: the system drops it
    bool paused = false;
    bool nested = false;  // played by a sequence, not by the system
    bool completing = false;         // inside Complete()

protected:
    // How many whole changes an incremental loop has added before loop `loop`.
    float Offset(int loop) const { return loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f; }
    bool Reversed(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    // The loop and eased progress at local time `local` (after the delay). On an exact loop
    // boundary with loops left, the next loop has begun.
    void ShowAt(double local);
    void ShowLoop(int loop, double progress);
};

}  // namespace engine::tween
