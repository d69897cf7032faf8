#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/AnimationClipInfo.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Plays one of its ordered, named states at a time and blends into the next over a cross-fade.
// The first state plays when the animator is enabled.
class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    int stateCount() const { return static_cast<int>(states_.size()); }
    const std::string& stateName(int index) const;
    int StateIndex(std::string_view name) const;  // -1 when there is no such state
    void SetStates(std::vector<AnimationClipInfo> states) { states_ = std::move(states); }

    // Switch at once. False (and a log line) for an unknown state.
    bool Play(std::string_view name);
    bool Play(int index);
    // Blend into the state over `seconds`.
    bool CrossFade(std::string_view name, float seconds);
    // Blend over a fraction of the target state's length.
    bool CrossFadeNormalized(std::string_view name, float fraction);
    // Freezes the pose; the next Play or CrossFade starts again.
    void Stop() { playing_ = false; }

    bool isPlaying() const { return playing_; }
    // The state being played (the target of a cross-fade as soon as it starts), empty before any.
    const std::string& currentState() const;
    const std::string& previousState() const;
    bool IsInTransition() const { return fadeDuration_ > 0.f && fadeTime_ < fadeDuration_; }
    float transitionProgress() const;
    // Time in the current state in lengths (loops past 1).
    float normalizedTime() const;
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    void OnEnable() override;
    void Update() override;
    static void Reflect(TypeBuilder<Animator>& t);

private:
    bool Begin(int index, float fadeSeconds);

    std::vector<AnimationClipInfo> states_;
    float speed_ = 1.f;
    int current_ = -1;
    int previous_ = -1;
    float time_ = 0.f;
    float fadeTime_ = 0.f;
    float fadeDuration_ = 0.f;
    bool playing_ = false;
};

}  // namespace engine
