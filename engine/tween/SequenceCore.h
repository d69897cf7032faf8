#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween {

// A timeline of tweens and callbacks played as one tween. Children are placed at start times;
// the sequence lasts until the last of them ends. Each child captures its start values when the
// play head first reaches it, so two moves of one object in a row chain naturally.
class SequenceCore final : public TweenCore {
public:
    double LoopDuration() const override { return duration_; }
    void Goto(double t, bool fireCallbacks) override;
    bool IsSequence() const override { return true; }
    bool Touches(const Object* object) const override;

    // False (and logged) when the tween cannot join: already playing, in another sequence, dead.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration_, tween) && Mark(lastInsertAt_); }
    bool Join(const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(double seconds);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback) { InsertCallback(duration_, std::move(callback)); }
    bool CanChange() const;

private:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;  // or, when empty, a callback
        std::function<void()> callback;
        bool done = false;  // the tween reached its end in this pass (kept here to skip it cheaply)
    };
    bool Mark(double at) {
        lastStart_ = at;
        return true;
    }
    void Play(double from, double to, bool fire);
    void PlayForward(double from, double to, bool fire);
    void PlayBackward(double from, double to, bool fire);
    void StartPass(bool reversed);
    void Seek(double local);
    void SortItems();

    std::vector<Item> items_;
    bool orderDirty_ = true;
    double duration_ = 0.0;
    double lastStart_ = 0.0;     // where Join places a tween
    double lastInsertAt_ = 0.0;
    double lastLocal_ = 0.0;     // play head after the last Goto
    bool instantDone_ = false;
    bool passFresh_ = true;  // the play head is at the very start of a loop: callbacks there are due
};

}  // namespace engine::tween
