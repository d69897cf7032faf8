#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/AnimationClipInfo.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Plays named clips one at a time ("Open", "Close" on a box lid); a clip that does not loop
// stops at its end.
class ClipPlayer : public Behaviour {
    ENGINE_COMPONENT(ClipPlayer)
public:
    void SetClips(std::vector<AnimationClipInfo> clips) { clips_ = std::move(clips); }
    int clipCount() const { return static_cast<int>(clips_.size()); }
    bool HasClip(std::string_view name) const;

    // False (and a log line) for an unknown clip. Play() plays the first clip.
    bool Play(std::string_view name);
    bool Play();
    bool CrossFade(std::string_view name, float seconds);
    void Stop();

    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The clip played last (still shown after it ended), empty before any.
    const std::string& currentClip() const;
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;
    static void Reflect(TypeBuilder<ClipPlayer>& t);

private:
    int Find(std::string_view name) const;

    std::vector<AnimationClipInfo> clips_;
    bool playAutomatically_ = false;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0.f;
    bool autoPlayed_ = false;
};

}  // namespace engine
