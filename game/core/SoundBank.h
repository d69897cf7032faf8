#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "game/core/ClipType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// One bank of clips played on the audio source of its own object, one clip at a time. An effect
// is played by its index in the authored list; the next-clip order may be shuffled.
class SoundBank : public engine::Behaviour {
    ENGINE_COMPONENT(SoundBank)
public:
    std::vector<engine::AudioClip*> clips;
    ClipType type = ClipType::MUSIC;
    bool randomClips = true;

    static void Reflect(engine::TypeBuilder<SoundBank>& t);

    void Awake() override;

    void init();
    void reinitRandom();
    void reinit();
    void play();
    void play(int index);
    bool isPlaying() const;
    void setPitch(float p);
    void resume();
    void stop();
    void pause();

    const std::vector<engine::AudioClip*>& PlayOrder() const { return clipsArr; }
    int CurrentClipIndex() const { return currentClipIndex; }
    // The clip handed to the source last (none before the first play).
    engine::AudioClip* LastPlayedClip() const { return lastPlayed; }

private:
    void PlayOnSource(engine::AudioClip* clip);

    engine::Ref<engine::AudioSource> audSource;
    std::vector<engine::AudioClip*> clipsArr;
    int currentClipIndex = 0;
    engine::AudioClip* lastPlayed = nullptr;
};
