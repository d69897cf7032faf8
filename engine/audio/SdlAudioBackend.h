#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Mixes every voice into the default sound device (stereo float at 48 kHz), resampling by
// clip rate and pitch. When no device can be opened it logs one line and stays silent; voices
// then end on time as with the null backend, so the game's state does not depend on the card.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool isOpen() const { return device_ != 0; }

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsActive(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Update(float unscaledDeltaTime) override;

    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        int channels = 1;
        int rate = 44100;
        std::int64_t frames = 0;
        double cursor = 0.0;  // in clip frames
        bool paused = false;
        bool ended = false;
        VoiceParams params;
    };
    // Called on the sound device's thread with the device locked.
    void Mix(float* out, int frames);

private:
    void Lock() const;
    void Unlock() const;

    std::uint32_t device_ = 0;
    int deviceRate_ = 48000;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
