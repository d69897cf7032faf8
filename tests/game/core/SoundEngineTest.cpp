/*
 * Plays clips through sound banks and the sound engine above them, and identifies what was played
 * by the clip pointer a bank remembers. SoundScene builds five small banks with known clips, so a
 * pointer can be turned back into its index in the authored list. The bank tests cover the play
 * order, and the engine tests cover the sound and music switches that stand in front of the banks.
 * The last test uses the real scene, because there the enum values must match the order of the
 * authored clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/ManagersScene.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundEngine.h"

namespace {

// A sound engine with one bank per type, each bank holding `clipsPerBank` clips.
class SoundScene {
public:
    // All clips are made before the banks, because clip() works out its offsets from the total
    // count. Each bank gets its own stretch of the list.
    explicit SoundScene(int clipsPerBank, bool randomClips) {
        engine::Random::InitState(3);
        for (int i = 0; i < 5 * clipsPerBank; ++i) clips.push_back(std::make_unique<engine::AudioClip>());
        auto* root = engine::GameObject::Create("Sound");
        for (int t = 0; t < 5; ++t) {
            auto* child = engine::GameObject::Create("Bank", root->transform());
            child->AddComponent<engine::AudioSource>();
            auto* bank = child->AddComponent<SoundBank>();
            bank->type = static_cast<ClipType>(t);
            bank->randomClips = randomClips;
            for (int i = 0; i < clipsPerBank; ++i) bank->clips.push_back(clip(t, i));
        }
        // The engine joins the root last, when all five child banks already have their type, play
        // mode and clips.
        sound = root->AddComponent<SoundEngine>();
    }
    // Banks lie one after another in the flat list: with 3 clips per bank, clip 1 of bank 2 is at
    // 2 * 3 + 1 = 7.
    engine::AudioClip* clip(int bank, int i) { return clips[static_cast<std::size_t>(bank * perBank() + i)].get(); }
    int perBank() const { return static_cast<int>(clips.size()) / 5; }
    SoundBank& bank(ClipType t) { return *sound->GetBank(t); }
    // Gives the index in the authored list, not in the shuffled play order. The result is -1 when
    // the bank has played nothing.
    int lastPlayed(ClipType t) {
        engine::AudioClip* c = bank(t).LastPlayedClip();
        for (int i = 0; i < perBank(); ++i)
            if (clip(static_cast<int>(t), i) == c) return i;
        return -1;
    }

    // Constructed before the constructor body runs, so the objects created there have a world to
    // live in.
    engine::World world;
    // Owns the clips; the banks hold plain pointers to them.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    SoundEngine* sound = nullptr;
};

TEST(SoundBank, InOrderBanksWalkTheirClipsAndWrap) {
    SoundScene s(3, false);
    std::vector<int> played;
    for (int i = 0; i < 4; ++i) {
        s.bank(ClipType::GAMEPLAY).play();
        played.push_back(s.lastPlayed(ClipType::GAMEPLAY));
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0}));
}

TEST(SoundBank, ShuffledBanksPlayEveryClipOnceThenShuffleAgain) {
    SoundScene s(3, true);
    SoundBank& bank = s.bank(ClipType::PLAYER);
    // A set drops the order, so the check holds for any shuffle: three plays giving three
    // different clips means none was repeated.
    std::set<int> firstRound;
    for (int i = 0; i < 3; ++i) {
        bank.play();
        firstRound.insert(s.lastPlayed(ClipType::PLAYER));
    }
    EXPECT_EQ(firstRound, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(bank.CurrentClipIndex(), 0);  // a new order was drawn
    engine::Random::InjectInts({2, 0, 0});  // picks from the clips left: 2, then 0, then 1
    // The draws must be injected before this call, which uses them up. The new order starts from
    // the authored list, so 2 and then 0 come out whatever the first round's order was.
    bank.reinit();
    bank.play();
    EXPECT_EQ(s.lastPlayed(ClipType::PLAYER), 2);
    bank.play();
    EXPECT_EQ(s.lastPlayed(ClipType::PLAYER), 0);
    engine::Random::ClearInjected();
}

TEST(SoundBank, PlayByIndexUsesTheAuthoredListAndMovesThePlayOrder) {
    SoundScene s(4, true);
    SoundBank& bank = s.bank(ClipType::UI_EFFECT);
    bank.play(2);
    EXPECT_EQ(s.lastPlayed(ClipType::UI_EFFECT), 2);
    // Playing by index also moves the position in the play order, so the next plain play() takes
    // entry 2 of the shuffled order, which may be a different clip from authored clip 2. With four
    // clips, position 3 is still inside the round and no new shuffle happens.
    EXPECT_EQ(bank.CurrentClipIndex(), 2);
    bank.play();
    EXPECT_EQ(bank.LastPlayedClip(), bank.PlayOrder()[2]);
    EXPECT_EQ(bank.CurrentClipIndex(), 3);
}

TEST(SoundBank, IndexesPastTheClipsAndEmptyBanksPlayNothing) {
    {
        SoundScene s(2, false);
        SoundBank& bank = s.bank(ClipType::UI_EFFECT);
        // Index 5 is past the end and -2 before the start. Neither wraps round to a valid clip,
        // and the bank still remembers nothing.
        bank.play(5);
        bank.play(-2);
        EXPECT_EQ(bank.LastPlayedClip(), nullptr);
        s.sound->PlayUIClip(UIClipType::WRONG);  // index 5 of a two-clip bank
        EXPECT_EQ(bank.LastPlayedClip(), nullptr);
    }
    // A bank without clips has to survive both a direct play and a request through the engine,
    // with shuffling on.
    SoundScene empty(0, true);
    empty.bank(ClipType::WALK).play();
    empty.sound->PlayWalkEffect();
    EXPECT_EQ(empty.bank(ClipType::WALK).LastPlayedClip(), nullptr);
}

TEST(SoundEngine, FootstepsAlternateAndTheSwitchesGateRequests) {
    SoundScene s(2, false);
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        s.sound->PlayWalkEffect();
        steps.push_back(s.lastPlayed(ClipType::WALK));
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 0}));

    s.sound->SetSound(false);
    // A request made while sound is off never reaches the bank. THROW is index 1, so a bank of two
    // clips is enough to see it play once sound is back on.
    s.sound->PlayPlayerEffect(PlayerEffect::THROW);
    EXPECT_EQ(s.bank(ClipType::PLAYER).LastPlayedClip(), nullptr);
    s.sound->SetSound(true);
    s.sound->PlayPlayerEffect(PlayerEffect::THROW);
    EXPECT_EQ(s.lastPlayed(ClipType::PLAYER), 1);

    s.sound->SetMusic(false);
    // LEVEL1 is refused while music is off and is not remembered: switching music on below plays
    // index 0, the default.
    s.sound->PlayMusic(MusicType::LEVEL1);
    EXPECT_EQ(s.bank(ClipType::MUSIC).LastPlayedClip(), nullptr);
    EXPECT_TRUE(s.sound->IsMusicStopped());
    s.sound->SetMusic(true);  // switching music on starts the default music at once
    EXPECT_EQ(s.lastPlayed(ClipType::MUSIC), 0);
    EXPECT_TRUE(s.sound->HasMusicPlaying());
    s.sound->PauseMusic();
    EXPECT_FALSE(s.sound->HasMusicPlaying());
    s.sound->ResumeMusic();
    EXPECT_TRUE(s.sound->HasMusicPlaying());
    // Music is on at this point, so the switch turns it off and stops it.
    s.sound->SwitchMusic();
    EXPECT_FALSE(s.sound->GetMusic());
    EXPECT_TRUE(s.sound->IsMusicStopped());
}

TEST(SoundEngine, TheScenesBanksHoldTheClipsInTheOrderOfTheirNames) {
    ManagersScene scene;
    SoundEngine& sound = *SoundEngine::Instance;
    struct Case {
        ClipType type;
        int index;
        const char* clip;
    };
    // The numbers in the clip names run on through the banks: the 12 player clips are 04 to 15 and
    // the 6 interface clips 18 to 23. WRONG is index 5, and 18 + 5 gives 23. A clip inserted in
    // the middle of a bank shifts every later index, and this table catches it.
    const Case cases[] = {
        {ClipType::MUSIC, static_cast<int>(MusicType::DEFAULT), "00_music_default"},
        {ClipType::MUSIC, static_cast<int>(MusicType::LEVEL1), "01_music_level1"},
        {ClipType::WALK, 1, "03_walk_step_b"},
        {ClipType::PLAYER, static_cast<int>(PlayerEffect::OPEN), "04_player_open"},
        {ClipType::PLAYER, static_cast<int>(PlayerEffect::SCAN), "08_player_scan"},
        {ClipType::PLAYER, static_cast<int>(PlayerEffect::TERMINAL_START), "15_player_terminal_start"},
        {ClipType::GAMEPLAY, static_cast<int>(GameplayEffect::TUTORIAL_DONE), "17_gameplay_tutorial_done"},
        {ClipType::UI_EFFECT, static_cast<int>(UIClipType::TERMINAL_CLICK), "18_ui_terminal_click"},
        {ClipType::UI_EFFECT, static_cast<int>(UIClipType::WRONG), "23_ui_wrong"},
    };
    for (const Case& c : cases) {
        SoundBank* bank = sound.GetBank(c.type);
        ASSERT_NE(bank, nullptr);
        // Playing by index reads the authored list, so the check also works for banks that
        // shuffle.
        bank->play(c.index);
        ASSERT_NE(bank->LastPlayedClip(), nullptr) << c.clip;
        EXPECT_NE(bank->LastPlayedClip()->name().find(c.clip), std::string::npos) << bank->LastPlayedClip()->name();
    }
    EXPECT_EQ(sound.GetBank(ClipType::PLAYER)->clips.size(), 12u);
    EXPECT_EQ(sound.GetBank(ClipType::UI_EFFECT)->clips.size(), 6u);
    // The game's start plays the default music.
    scene.Step();
    EXPECT_TRUE(sound.HasMusicPlaying());
}

}  // namespace
