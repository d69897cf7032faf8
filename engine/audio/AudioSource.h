#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class AudioClip;

// Plays one clip at a time: Play starts `clip` from the beginning, replacing whatever this
// source was playing. One-shots play over it and are not replaced. Volume, pitch and loop
// changes reach a clip that is already playing. A disabled or destroyed source falls silent.
class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    AudioClip* clip = nullptr;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    float pitch() const { return pitch_; }
    bool loop() const { return loop_; }
    void SetVolume(float v);  // clamped to 0..1
    void SetPitch(float p);   // clamped to 0..3
    void SetLoop(bool on);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the current clip.
    float time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params() const { return VoiceParams{volume_, pitch_, loop_}; }
    bool VoiceValid() const;
    void Push();

    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    unsigned generation_ = 0;
    bool paused_ = false;
    std::vector<VoiceId> oneShots_;
    bool warnedNoClip_ = false;
};

}  // namespace engine
