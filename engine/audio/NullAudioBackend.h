#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing, keeps time like a sound card would and records every request, so headless
// runs behave the same and tests can check what was heard.
class NullAudioBackend : public AudioBackend {
public:
    struct Record {
        std::string clip;
        VoiceId voice = 0;
        VoiceParams params;
    };

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsActive(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Update(float unscaledDeltaTime) override;

    // Every Play in order, with the parameters it started with.
    const std::vector<Record>& played() const { return played_; }
    std::vector<std::string> playedClips() const;
    void ClearHistory() { played_.clear(); }
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    bool IsPaused(VoiceId voice) const;
    // The voice's current parameters (default when it has ended).
    VoiceParams ParamsOf(VoiceId voice) const;

private:
    struct Voice {
        std::string clip;
        float length = 0.f;
        float position = 0.f;
        bool paused = false;
        VoiceParams params;
    };
    std::map<VoiceId, Voice> voices_;
    std::vector<Record> played_;
    VoiceId next_ = 1;
};

}  // namespace engine
