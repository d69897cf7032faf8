#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;

struct VoiceParams {
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback speed factor, 0..3
    bool loop = false;
};

// Where sounds go: the null backend of headless runs and tests, or the sound card. A voice is
// one clip playing; it ends by itself when a clip that does not loop has played out.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // 0 when nothing could be started.
    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // True while the voice has not ended (also while paused).
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds of the clip played so far.
    virtual float Position(VoiceId voice) const = 0;
    // Once per frame with the real time that passed.
    virtual void Update(float unscaledDeltaTime) {}
};

}  // namespace engine
