/*
 * Keeps track of which state plays, how long it has played and how far a cross-fade has run. Play,
 * CrossFade and CrossFadeNormalized all find a state index and end in Begin, which resets the
 * clocks; Update then advances them on each call. The progress getters derive their fractions from
 * those clocks.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
// stateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNone;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states_);
    t.Field("speed", &Animator::speed_);
}

const std::string& Animator::stateName(int index) const {
    if (index < 0 || index >= stateCount()) return kNone;
    return states_[static_cast<size_t>(index)].name;
}

int Animator::StateIndex(std::string_view name) const {
    for (int i = 0; i < stateCount(); ++i)
        if (states_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

bool Animator::Begin(int index, float fadeSeconds) {
    if (index < 0 || index >= stateCount()) return false;
    previous_ = current_;
    current_ = index;
    time_ = 0.f;
    fadeTime_ = 0.f;
    // With no state to blend from there is no fade. A duration of zero is what marks "no
    // transition" for the other methods.
    fadeDuration_ = previous_ >= 0 ? std::max(fadeSeconds, 0.f) : 0.f;
    playing_ = true;
    return true;
}

bool Animator::Play(std::string_view name) {
    int i = StateIndex(name);
    if (i < 0) {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->Path() : std::string()) + "\" has no state \"" +
                     std::string(name) + "\"");
        return false;
    }
    return Begin(i, 0.f);
}

bool Animator::Play(int index) {
    if (index < 0 || index >= stateCount()) {
        Log::Warning("Animator on \"" + (gameObject() ? gameObject()->Path() : std::string()) + "\" has no state " +
                     std::to_string(index));
        return false;
    }
    return Begin(index, 0.f);
}

bool Animator::CrossFade(std::string_view name, float seconds) {
    int i = StateIndex(name);
    if (i < 0) return Play(name);  // logs
    return Begin(i, seconds);
}

bool Animator::CrossFadeNormalized(std::string_view name, float fraction) {
    int i = StateIndex(name);
    if (i < 0) return Play(name);
    // A fraction of 0.25 into a state 2 seconds long fades for 0.5 seconds.
    return Begin(i, fraction * states_[static_cast<size_t>(i)].length);
}

const std::string& Animator::currentState() const { return stateName(current_); }
const std::string& Animator::previousState() const { return stateName(previous_); }

float Animator::transitionProgress() const {
    // No fade counts as a finished one, which also avoids dividing by zero.
    if (fadeDuration_ <= 0.f) return 1.f;
    return std::min(fadeTime_ / fadeDuration_, 1.f);
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.f;
    float length = states_[static_cast<size_t>(current_)].length;
    // A looping state's time is never wrapped: 5 seconds into a 2-second loop this gives 2.5.
    return length > 0.f ? time_ / length : 0.f;
}

void Animator::OnEnable() {
    // An animator that already has a state keeps it, and its time, when enabled again.
    if (current_ < 0 && stateCount() > 0) Begin(0, 0.f);
}

void Animator::Update() {
    if (!playing_ || current_ < 0) return;
    // The speed scales the fade as well as the state: at speed 2, a 1-second fade is over in half
    // a second.
    float dt = Time::deltaTime * speed_;
    time_ += dt;
    if (fadeDuration_ > 0.f) fadeTime_ += dt;
    const AnimationClipInfo& s = states_[static_cast<size_t>(current_)];
    // A state that does not loop holds at its end, with playing_ still true.
    if (!s.loop && s.length > 0.f && time_ > s.length) time_ = s.length;
}

}  // namespace engine
