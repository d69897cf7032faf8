#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class AudioClip;

// Plays one clip at a time: Play starts `clip` from the beginning, replacing whatever this
// source was playing. One-shots play over it and are not replaced. Volume (0..1), pitch
// (0..3) and loop may be changed at any time; a clip already playing follows within the frame.
// A disabled or destroyed source falls silent.
class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    AudioClip* clip = nullptr;
    bool playOnAwake = false;

    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;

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
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params() const;
    bool VoiceValid() const;

    VoiceParams pushed_;
    VoiceId voice_ = 0;
    unsigned generation_ = 0;
    bool paused_ = false;
    std::vector<VoiceId> oneShots_;
    bool warnedNoClip_ = false;
};

}  // namespace engine
