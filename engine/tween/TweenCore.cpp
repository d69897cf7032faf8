#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::tween {

bool TweenCore::LinksAlive() const {
    for (auto& l : links)
        if (!l->alive) return false;
    return true;
}

bool TweenCore::Touches(const Object* object) const { return object && (target == object || targetOwner == object); }

void TweenCore::ShowAt(double local) {
    const double d = LoopDuration();
    double n = 0, progress = 1;
    if (d > 0) {
        n = std::floor(local / d);
        double frac = local - n * d;
        // A time on a loop boundary shows the end of the loop before it.
        if (frac <= 0 && n > 0) {
            n -= 1;
            frac = d;
        }
        if (loops > 0 && n >= loops) {
            n = loops - 1;
            frac = d;
        }
        progress = std::clamp(frac / d, 0.0, 1.0);
    } else if (loops > 0) {
        n = loops - 1;
    }
    int loop = static_cast<int>(std::min(n, static_cast<double>(INT_MAX)));
    float p = static_cast<float>(progress);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.f - p;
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
        double d = LoopDuration();
        double local = std::max(0.0, elapsed - delay);
        double n = d > 0 ? std::floor(local / d) + 1 : 1;
        end = delay + n * d;
    }
    elapsed = end;
    Goto(end, false);
    Finish();
}

void TweenCore::Finish() {
    if (dead) return;
    dead = true;
    if (onComplete) onComplete();
}

}  // namespace engine::tween
