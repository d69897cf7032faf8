/*
 * Turns a component's fields and calls into requests to the current backend, keeping one main
 * voice and a list of one-shots. Voice ids mean something only to the backend that issued them, so
 * they are paired with the generation they were made in and checked against it before use. Play
 * records the parameters it sent, and Update sends them again only when the clamped fields differ.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::Awake() {
    // The frame's audio step keeps voices in time; it is made here, outside the frame's walk.
    if (World* w = World::Current()) w->GetSystem<AudioSystem>();
    if (playOnAwake) Play();
}

// Says that the id belongs to the current backend, not that it still sounds: `voice_` keeps its
// value after a clip has played out. An id of 0, from a Play that started nothing, is not valid.
bool AudioSource::VoiceValid() const { return voice_ != 0 && generation_ == Audio::generation(); }

VoiceParams AudioSource::Params() const {
    // NaN is tested first because clamp would pass it through. It gives silence for volume and
    // normal speed for pitch; a volume of 1.5 becomes 1 and a pitch of -1 becomes 0.
    return VoiceParams{std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f),
                       std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.f, 3.f), loop};
}

void AudioSource::Update() {
    if (!VoiceValid()) return;
    const VoiceParams p = Params();
    if (p.volume == pushed_.volume && p.pitch == pushed_.pitch && p.loop == pushed_.loop) return;
    Audio::backend().SetParams(voice_, p);
    pushed_ = p;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    if (!clip) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            Log::Warning("AudioSource on \"" + gameObject()->name() + "\": Play without a clip; nothing plays");
        }
        return;
    }
    // Without this the old voice would play on with no id left to stop it.
    if (VoiceValid()) Audio::backend().Stop(voice_);
    pushed_ = Params();
    voice_ = Audio::backend().Play(*clip, pushed_);
    generation_ = Audio::generation();
    // The new voice starts unpaused, even when the source was paused before.
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    if (!c) {
        Log::Warning("AudioSource on \"" + gameObject()->name() + "\": PlayOneShot without a clip; nothing plays");
        return;
    }
    // Ids from an earlier backend are dropped before the next line asks about them, since backends
    // that both count from 1 can issue the same number.
    if (generation_ != Audio::generation()) oneShots_.clear();
    // Forgets one-shots that have played out, so the list does not grow with every shot.
    std::erase_if(oneShots_, [](VoiceId v) { return !Audio::backend().IsActive(v); });
    VoiceParams p = Params();
    // The source's volume is clamped before scaling and the product again after: 0.8 with a scale
    // of 2 gives 1. Update does not touch one-shots, so they keep these values to their end.
    p.volume = std::clamp(p.volume * volumeScale, 0.f, 1.f);
    // A shot from a looping source would otherwise repeat until stopped.
    p.loop = false;
    oneShots_.push_back(Audio::backend().Play(*c, p));
    generation_ = Audio::generation();
}

void AudioSource::Stop() {
    // With a newer backend in place the ids are only forgotten, as passing them on could stop an
    // unrelated voice. A second Stop finds nothing left, so disabling and then destroying a source
    // is fine.
    if (generation_ == Audio::generation()) {
        if (voice_) Audio::backend().Stop(voice_);
        for (VoiceId v : oneShots_) Audio::backend().Stop(v);
    }
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
}

// Acts on the main voice only; one-shots keep playing.
void AudioSource::Pause() {
    if (!VoiceValid() || paused_) return;
    Audio::backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!VoiceValid() || !paused_) return;
    Audio::backend().SetPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const { return VoiceValid() && !paused_ && Audio::backend().IsActive(voice_); }

float AudioSource::time() const { return VoiceValid() ? Audio::backend().Position(voice_) : 0.f; }

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
