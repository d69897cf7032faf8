/*
 * Turns typed sound requests into a bank type and a clip index. The enumerator's value is the
 * index, so the clips in each bank must be authored in the order of the matching enum. Effects go
 * through PlayClip and its playingSound check, while music has its own calls governed by
 * playingMusic.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/ClipType.h"
#include "game/core/Singleton.h"

class SoundBank;

// Plays every sound of the game from the banks among its children, with one switch for music and
// one for sound effects.
class SoundEngine : public Singleton<SoundEngine> {
    ENGINE_COMPONENT(SoundEngine)
public:
    static void Reflect(engine::TypeBuilder<SoundEngine>& t);

    void Awake() override;

    void PlayClip(ClipType type, int index);
    void PlayUIClip(UIClipType clip) { PlayClip(ClipType::UI_EFFECT, static_cast<int>(clip)); }
    void PlayPlayerEffect(PlayerEffect effect) { PlayClip(ClipType::PLAYER, static_cast<int>(effect)); }
    void PlayGameEffect(GameplayEffect effect) { PlayClip(ClipType::GAMEPLAY, static_cast<int>(effect)); }
    void PlayWalkEffect();
    void PlayMusic(MusicType musicType);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusic(bool flag);
    void SwitchMusic();
    // Affects later requests only; an effect that is already playing runs on unless StopClip is
    // called.
    void SetSound(bool flag) { playingSound = flag; }
    bool GetMusic() const { return playingMusic; }
    bool ShouldPlayingMusic() const { return playingMusic; }
    bool GetSound() const { return playingSound; }
    bool IsPlayingSound() const { return playingSound; }
    bool ShouldPlaySound() const { return playingSound; }
    bool HasMusicPlaying() const;
    // Also true when there is no music bank at all.
    bool IsMusicStopped() const { return !HasMusicPlaying(); }
    SoundBank* GetBank(ClipType type) const;
    void StopClip(ClipType type);

    bool playingSound = true;
    bool playingMusic = true;

private:
    std::vector<engine::Ref<SoundBank>> soundBanks;
    std::map<ClipType, engine::Ref<SoundBank>> soundBanksDict;
    // Index of the next footstep clip, 0 or 1.
    int step = 0;
};
