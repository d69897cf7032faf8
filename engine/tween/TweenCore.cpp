/*
 * Turns a tween's running time into shown values and decides when it ends. Advance adds the
 * frame's time and, once past the delay, calls Goto, which runs Startup on first play and hands
 * the local time to ShowAt. ShowAt picks the loop and the progress in it, and ShowLoop mirrors,
 * eases and applies them. Advance and Complete both end in Finish.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::tween {

bool TweenCore::Touches(const Object* object) const { return object && (target == object || targetOwner == object); }

void TweenCore::ShowAt(double local) {
    const double d = LoopDuration();
    double n = 0, progress = 1;
    if (d > 0) {
        n = std::floor(local / d);
        progress = std::clamp((local - n * d) / d, 0.0, 1.0);
        // With two 1 s loops, local time 2 gives n = 2, past the last loop, so loop 1 is shown at
        // progress 1 instead of a third loop at 0.
        if (loops > 0 && n >= loops) {
            n = loops - 1;
            progress = 1;
        }
    } else if (loops > 0) {
        n = loops - 1;
    }
    ShowLoop(static_cast<int>(std::min(n, static_cast<double>(INT_MAX))), progress);
}

void TweenCore::ShowLoop(int loop, double progress) {
    float p = static_cast<float>(progress);
    if (Reversed(loop)) p = 1.f - p;
    Apply(Evaluate(ease, p), loop);
}

void TweenCore::Goto(double t, bool fireCallbacks) {
    if (t < delay) {
        if (started) ShowAt(0);  // rewound by a sequence to before it began
        return;
    }
    if (!started) {
        started = true;
        Startup();
        if (fireCallbacks && onStart) onStart();
    }
    ShowAt(std::min(t, FullDuration()) - delay);
    if (fireCallbacks && onUpdate) onUpdate();
}

bool TweenCore::Advance(double dt) {
    elapsed += dt;
    if (elapsed < delay) return false;
    Goto(elapsed, true);
    if (dead) return false;  // killed from its own callback
    if (loops >= 0 && elapsed >= FullDuration()) {
        Finish();
        return true;
    }
    return false;
}

void TweenCore::Complete() {
    if (dead) return;
    double end = FullDuration();
    if (std::isinf(end)) {
        // Looping for ever: the end of the loop it is in.
        double d = LoopDuration();
        double local = std::max(0.0, elapsed - delay);
        double n = d > 0 ? std::floor(local / d) : 0;
        // With no delay, 2 s loops and 5 s elapsed, n is 2 and the end is 6 s.
        elapsed = delay + (n + 1) * d;
        if (IsSequence()) {
            completing = true;
            Goto(elapsed, false);
            completing = false;
        } else {
            if (!started) {
                started = true;
                Startup();
            }
            // Goto at this exact time would show the next loop at progress 0, so the end of loop n
            // is shown directly.
            ShowLoop(static_cast<int>(std::min(n, static_cast<double>(INT_MAX))), 1.0);
        }
    } else {
        elapsed = end;
        Goto(end, false);
    }
    Finish();
}

void TweenCore::Finish() {
    if (dead) return;
    // Set before the callback, so a Kill or Complete made from onComplete does nothing and it
    // cannot run twice.
    dead = true;
    if (onComplete) onComplete();
}

}  // namespace engine::tween
