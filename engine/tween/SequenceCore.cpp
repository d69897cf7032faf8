/*
 * Builds a timeline of child tweens and callbacks, then moves a play head along it. Building is
 * allowed only until the first Goto past the delay, which sorts the items and fixes the order.
 * Goto passes the step from the last position to Play, which cuts it into loops and plays each
 * forward or backward. A step back in time goes to Seek instead, which sets the children silently.
 * Callbacks can kill the sequence, so the playing loops check dead after each one.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::tween {

bool SequenceCore::CanChange() const {
    if (started || dead) {
        Log::Warning("A tween sequence cannot change once it has started");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanChange()) return false;
    if (!tween || tween.get() == this || tween->dead || tween->nested || tween->started) {
        Log::Warning("A tween that is playing, finished or already in a sequence cannot be added to a sequence");
        return false;
    }
    // Must come before FullDuration below: an endless child would make duration_ infinite.
    if (tween->loops < 0) {
        Log::Warning("A tween that loops for ever cannot play inside a sequence; it plays once");
        tween->loops = 1;
    }
    // Marks the child as owned by a sequence, so a second Insert of it is refused.
    tween->nested = true;
    at = std::max(0.0, at);
    items_.push_back({at, tween, {}});
    orderDirty_ = true;
    duration_ = std::max(duration_, at + tween->FullDuration());
    lastInsertAt_ = at;
    lastStart_ = at;
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    double at = lastStart_;
    if (!Insert(at, tween)) return false;
    return Mark(at);
}

void SequenceCore::AppendInterval(double seconds) {
    if (!CanChange()) return;
    // The pause counts as the last thing added: with a duration of 2, a pause of 1 makes it 3, and
    // a following Join starts at 2.
    lastStart_ = duration_;
    duration_ += std::max(0.0, seconds);
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    // Empty callbacks are turned away here because the play methods call item.callback() without
    // testing it.
    if (!CanChange() || !callback) return;
    at = std::max(0.0, at);
    items_.push_back({at, nullptr, std::move(callback)});
    orderDirty_ = true;
    duration_ = std::max(duration_, at);
    lastStart_ = at;
}

bool SequenceCore::Touches(const Object* object) const {
    if (TweenCore::Touches(object)) return true;
    for (auto& item : items_)
        if (item.tween && !item.tween->dead && item.tween->Touches(object)) return true;
    return false;
}

void SequenceCore::SortItems() {
    if (!orderDirty_) return;
    // By start time, insertion order among equals; the timeline is fixed from here on.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    orderDirty_ = false;
}

// t counts from before the delay, and nothing happens until the delay has passed. Children and
// callbacks work in local time, which starts after it.
void SequenceCore::Goto(double t, bool fireCallbacks) {
    if (t < delay) return;
    if (!started) {
        started = true;
        SortItems();
        lastLocal_ = 0;
        if (fireCallbacks && onStart) onStart();
    }
    double local = std::min(t, FullDuration()) - delay;
    Play(lastLocal_, local, fireCallbacks);
    lastLocal_ = local;
    if (fireCallbacks && onUpdate) onUpdate();
}

void SequenceCore::Play(double from, double to, bool fire) {
    if (to < from) {
        Seek(to);
        return;
    }
    const double d = duration_;
    if (d <= 0) {
        // Only callbacks and zero-length tweens: everything happens at once, once per loop.
        if (instantDone_) return;
        instantDone_ = true;
        // An endless sequence of zero length gets a single pass, as its loops would never finish.
        int passes = loops > 0 ? loops : 1;
        for (int p = 0; p < passes; ++p) {
            if (p > 0) StartPass(false);
            PlayForward(0, 0, fire);
        }
        return;
    }
    // On an exact boundary the next loop has begun, unless there is none; completing an endless
    // sequence stops at the end of its loop instead.
    const bool stopAtLoopEnd = std::isinf(FullDuration()) && completing;
    // Gives the loop that holds time x. With d = 2 and three loops, x = 2 lies in loop 1, but x =
    // 6 is held to loop 2, whose end it is.
    auto loopOf = [&](double x, bool end) {
        double n = std::floor(x / d);
        if (end && stopAtLoopEnd && n > 0 && x - n * d <= 0) n -= 1;
        if (loops > 0) n = std::min(n, static_cast<double>(loops - 1));
        return n;
    };
    double first = from <= 0 ? 0 : loopOf(from, false);
    double last = loopOf(to, true);
    // A huge step over a short looping sequence: play the last loops only.
    if (last - first > 64) first = last - 1;
    // With d = 2, a step from 1.5 to 4.5 plays 1.5..2 of loop 0, all of loop 1 and 0..0.5 of loop
    // 2. Under Yoyo, loop 1 runs from 2 down to 0.
    for (double n = first; n <= last; n += 1) {
        bool reversed = loopType == LoopType::Yoyo && std::fmod(n, 2.0) == 1.0;
        double s = n == first ? std::clamp(from - n * d, 0.0, d) : 0.0;
        double e = n == last ? std::clamp(to - n * d, 0.0, d) : d;
        if (n != first) StartPass(reversed);
        if (reversed) PlayBackward(d - s, d - e, fire);
        else PlayForward(s, e, fire);
    }
}

void SequenceCore::StartPass(bool reversed) {
    passFresh_ = true;
    for (auto& item : items_) item.done = false;
    // Yoyo turns round where it stands, so its children need no rewind.
    if (reversed || loopType == LoopType::Yoyo) return;
    // A new loop starts from the beginning: rewind, last child first, so chained moves of one
    // object end at the first one's start.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        auto& tween = it->tween;
        if (tween && tween->started && !tween->dead) tween->Goto(0, false);
    }
}

void SequenceCore::PlayForward(double from, double to, bool fire) {
    const bool fresh = passFresh_;
    // Cleared at once, so that the next step from this same time does not repeat a callback placed
    // there.
    passFresh_ = false;
    for (Item& item : items_) {
        if (item.start > to) break;  // in start order: nothing later is due yet
        if (item.done) continue;
        if (!item.tween) {
            // Due once the play head reaches it: (from, to], and `from` itself at a loop's start.
            bool due = (item.start > from || (item.start == from && fresh)) && item.start <= to;
            if (fire && due) item.callback();
            if (dead) return;
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.dead) continue;
        if (!child.LinksAlive()) {
            child.dead = true;  // its target is gone: it stops, the rest plays on
            continue;
        }
        double length = child.FullDuration();
        double local = std::min(to - item.start, length);
        // Children move in start order, so in a large step an earlier move reaches its end before
        // a later one captures its start.
        child.Goto(local, fire);
        if (local >= length) {
            item.done = true;
            if (fire && child.onComplete) child.onComplete();
        }
        if (dead) return;
    }
}

void SequenceCore::PlayBackward(double from, double to, bool fire) {
    passFresh_ = false;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item& item = *it;
        if (!item.tween) {
            // A callback at `from` was reached by the step before, so only [to, from) is due.
            if (fire && item.start < from && item.start >= to) item.callback();
            if (dead) return;
            continue;
        }
        TweenCore& child = *item.tween;
        double length = child.FullDuration();
        // Skips children the step does not touch: those that end before `to` or start after
        // `from`.
        if (child.dead || to > item.start + length || from < item.start) continue;
        if (!child.LinksAlive()) {
            child.dead = true;
            continue;
        }
        child.Goto(std::max(to - item.start, 0.0), fire);
        if (dead) return;
    }
}

// Sets children for a time without firing callbacks. A loop boundary counts as the end of the loop
// before it, unlike in Play. With d = 2 under Yoyo, 3.5 is 1.5 into loop 1, so pos is 0.5.
void SequenceCore::Seek(double local) {
    const double d = duration_;
    double pos = local;
    if (d > 0) {
        double n = std::floor(local / d);
        double frac = local - n * d;
        if (frac <= 0 && n > 0) {
            n -= 1;
            frac = d;
        }
        if (loops > 0 && n >= loops) {
            n = loops - 1;
            frac = d;
        }
        bool reversed = loopType == LoopType::Yoyo && std::fmod(n, 2.0) == 1.0;
        pos = reversed ? d - frac : frac;
    }
    // Later children are rewound first, so an earlier one has the last word on a shared object.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween && !it->tween->dead && it->tween->started && pos < it->start) it->tween->Goto(0, false);
    for (auto& item : items_) {
        if (!item.tween || item.tween->dead || pos < item.start) continue;
        if (!item.tween->LinksAlive()) {
            item.tween->dead = true;
            continue;
        }
        item.tween->Goto(std::min(pos - item.start, item.tween->FullDuration()), false);
    }
}

}  // namespace engine::tween
