/*
 * Routes sound requests to the child bank of the matching type. Awake collects and initialises the
 * banks, and later calls find them through GetBank, doing nothing if the type has no bank.
 * Starting or resuming a sound depends on its switch, while stopping and pausing work whatever the
 * switches say.
 */
#include "game/core/SoundEngine.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/SoundBank.h"

ENGINE_REGISTER_COMPONENT(SoundEngine);

void SoundEngine::Reflect(engine::TypeBuilder<SoundEngine>& t) {
    t.Field("playingSound", &SoundEngine::playingSound);
    t.Field("playingMusic", &SoundEngine::playingMusic);
}

void SoundEngine::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    soundBanks.clear();
    soundBanksDict.clear();
    for (SoundBank* bank : GetComponentsInChildren<SoundBank>(true)) {
        soundBanks.emplace_back(bank);
        bank->init();
        // The first bank found for a type wins. A later one is still initialised and kept in
        // soundBanks, but GetBank can't reach it.
        if (soundBanksDict.count(bank->type)) {
            engine::Log::Error("[SoundEngine] a second sound bank of one type: " + bank->gameObject()->name());
            continue;
        }
        soundBanksDict[bank->type] = bank;
    }
}

SoundBank* SoundEngine::GetBank(ClipType type) const {
    auto it = soundBanksDict.find(type);
    return it == soundBanksDict.end() ? nullptr : it->second.Get();
}

void SoundEngine::PlayClip(ClipType type, int index) {
    if (!playingSound) return;
    SoundBank* bank = GetBank(type);
    if (!bank) return;
    // Index -1 asks for the next clip in the bank's play order; other values are positions in its
    // authored list.
    if (index == -1) bank->play();
    else bank->play(index);
}

void SoundEngine::PlayWalkEffect() {
    PlayClip(ClipType::WALK, step);
    // Alternates between clips 0 and 1, and advances even while sound effects are off.
    step = (step + 1) % 2;
}

void SoundEngine::PlayMusic(MusicType musicType) {
    if (!playingMusic) return;
    SoundBank* bank = GetBank(ClipType::MUSIC);
    if (!bank) return;
    // Pitch stays on the audio source between clips, so an earlier change would carry over into
    // this track.
    bank->setPitch(1.f);
    bank->play(static_cast<int>(musicType));
}

void SoundEngine::StopMusic() {
    if (SoundBank* bank = GetBank(ClipType::MUSIC)) bank->stop();
}

void SoundEngine::PauseMusic() {
    if (SoundBank* bank = GetBank(ClipType::MUSIC)) bank->pause();
}

void SoundEngine::ResumeMusic() {
    if (!playingMusic) return;
    if (SoundBank* bank = GetBank(ClipType::MUSIC)) bank->resume();
}

void SoundEngine::SetMusic(bool flag) {
    // Must be set before PlayMusic, which returns early while the flag is off. Switching on starts
    // the default track instead of resuming the previous one.
    playingMusic = flag;
    if (flag) PlayMusic(MusicType::DEFAULT);
    else StopMusic();
}

void SoundEngine::SwitchMusic() { SetMusic(!playingMusic); }

bool SoundEngine::HasMusicPlaying() const {
    SoundBank* bank = GetBank(ClipType::MUSIC);
    return bank && bank->isPlaying();
}

void SoundEngine::StopClip(ClipType type) {
    if (SoundBank* bank = GetBank(type)) bank->stop();
}
