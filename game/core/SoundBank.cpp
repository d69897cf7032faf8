/*
 * Plays clips through one audio source in two ways: play() walks a prepared play order, while
 * play(int) picks directly from the authored list. init has to build the order first, or play()
 * stays silent. Both ways share currentClipIndex and end in PlayOnSource.
 */
#include "game/core/SoundBank.h"

#include "engine/core/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

ENGINE_REGISTER_COMPONENT(SoundBank);
ENGINE_REGISTER_ENUM(ClipType, {{"MUSIC", ClipType::MUSIC},
                                {"WALK", ClipType::WALK},
                                {"PLAYER", ClipType::PLAYER},
                                {"GAMEPLAY", ClipType::GAMEPLAY},
                                {"UI_EFFECT", ClipType::UI_EFFECT}});

void SoundBank::Reflect(engine::TypeBuilder<SoundBank>& t) {
    t.Field("clips", &SoundBank::clips);
    t.Field("type", &SoundBank::type);
    t.Field("randomClips", &SoundBank::randomClips);
}

void SoundBank::Awake() {
    audSource = GetComponent<engine::AudioSource>();
}

void SoundBank::init() {
    if (randomClips) reinitRandom();
    else clipsArr = clips;
    currentClipIndex = 0;
}

// Moves randomly drawn clips out of a copy until it is empty, so each authored entry appears once
// per pass. From A, B, C the draws 1, 1, 0 give B, C, A.
void SoundBank::reinitRandom() {
    std::vector<engine::AudioClip*> left = clips;
    clipsArr.clear();
    clipsArr.reserve(left.size());
    while (!left.empty()) {
        int i = engine::Random::Range(0, static_cast<int>(left.size()));
        clipsArr.push_back(left[static_cast<std::size_t>(i)]);
        left.erase(left.begin() + i);
    }
}

void SoundBank::reinit() {
    // An unshuffled bank keeps its existing order and only starts again from the first clip.
    if (randomClips) reinitRandom();
    currentClipIndex = 0;
}

void SoundBank::play() {
    // An empty bank (or a play order not built yet) has nothing to play.
    if (clipsArr.empty()) return;
    // play(int) sets this index against the authored list, whose length may differ from that of
    // the play order.
    if (currentClipIndex < 0 || currentClipIndex >= static_cast<int>(clipsArr.size())) currentClipIndex = 0;
    PlayOnSource(clipsArr[static_cast<std::size_t>(currentClipIndex)]);
    ++currentClipIndex;
    if (currentClipIndex >= static_cast<int>(clipsArr.size())) {
        // Reshuffles as soon as the last clip has been started, so the next pass is ready. The
        // same clip can end one pass and open the next.
        if (randomClips) reinitRandom();
        currentClipIndex = 0;
    }
}

void SoundBank::play(int index) {
    // A clip index past the authored list is a scene mistake; it plays nothing rather than
    // reading past the list.
    if (index < 0 || index >= static_cast<int>(clips.size())) return;
    // A later play() continues from this position, so an unshuffled bank plays the same clip once
    // more.
    currentClipIndex = index;
    PlayOnSource(clips[static_cast<std::size_t>(index)]);
}

void SoundBank::PlayOnSource(engine::AudioClip* clip) {
    // Recorded before the source check, so it is updated even on an object with no audio source.
    lastPlayed = clip;
    if (!audSource) return;
    audSource->clip = clip;
    audSource->Play();
}
bool SoundBank::isPlaying() const { return audSource && audSource->isPlaying(); }
void SoundBank::setPitch(float p) {
    if (audSource) audSource->pitch = p;
}
void SoundBank::resume() {
    if (audSource) audSource->UnPause();
}
void SoundBank::stop() {
    if (audSource) audSource->Stop();
}
void SoundBank::pause() {
    if (audSource) audSource->Pause();
}
