/*
 * Drives an AudioSource through world steps and reads the outcome from the silent backend. The
 * source turns its fields and calls into backend voices, the steps move time on, and the backend
 * keeps both the list of plays and the voices still active. Changes to pitch and volume reach a
 * playing voice during a step, while stopping and disabling are checked without one.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Members are built in the order written, and the source needs that order: the backend is chosen
// and the world exists before the object is created. Each test gets a new fixture, so the counts
// start from zero.
struct Sound : ::testing::Test {
    NullAudioBackend& backend = Audio::UseNullBackend();
    World world;
    AudioClip music{"music", 1, 100, std::vector<float>(100, 0.f)};  // 1 s
    AudioClip click{"click", 1, 100, std::vector<float>(10, 0.f)};   // 0.1 s
    AudioSource* source = GameObject::Create("Bank")->AddComponent<AudioSource>();
};
}  // namespace

TEST_F(Sound, PlayReplacesTheCurrentClipAndEndsOnTime) {
    source->clip = &music;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.StepSeconds(0.5f, 0.05f);
    source->clip = &click;
    source->Play();  // the music stops, the click starts
    EXPECT_EQ(backend.activeVoices(), 1);
    EXPECT_EQ(backend.playedClips(), (std::vector<std::string>{"music", "click"}));
    // The click lasts 0.1 s, so 0.2 s is enough to end it; the music would still have been
    // playing.
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, PauseResumeStopPitchVolumeLoop) {
    source->clip = &music;
    source->loop = true;
    source->volume = 0.4f;
    source->Play();
    world.StepSeconds(0.3f, 0.05f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Paused time must not count: the position checked below is still the 0.3 s reached before the
    // pause.
    world.StepSeconds(1.f, 0.05f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The tolerance is smaller than one 0.05 s step, so gaining or losing a single frame would
    // fail.
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(backend.played().back().params.volume, 0.4f);
    source->pitch = 2.f;  // reaches the clip already playing within the frame
    source->volume = 7.f;  // out of range: played at full volume
    world.Step(0.05f);
    const VoiceId voice = backend.played().back().voice;
    EXPECT_FLOAT_EQ(backend.ParamsOf(voice).pitch, 2.f);
    EXPECT_FLOAT_EQ(backend.ParamsOf(voice).volume, 1.f);
    // At double speed this second covers two lengths of the clip, so only looping keeps it
    // playing.
    world.StepSeconds(1.f, 0.05f);
    EXPECT_TRUE(source->isPlaying());  // looping
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.activeVoices(), 0);
}

TEST_F(Sound, OneShotsPlayOverTheClip) {
    source->clip = &music;
    source->Play();
    source->PlayOneShot(&click, 0.5f);
    source->PlayOneShot(&click);
    // One voice for the clip and one for each one-shot: a one-shot neither replaces the clip nor
    // another one-shot.
    EXPECT_EQ(backend.activeVoices(), 3);
    EXPECT_FLOAT_EQ(backend.played()[1].params.volume, 0.5f);
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_EQ(backend.activeVoices(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sound, MissingClipLogsOnceAndDisabledSourcesFallSilent) {
    LogCapture cap;
    // No clip has been set yet, so both calls fail, and only the first may log.
    source->Play();
    source->Play();
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.played().empty());

    source->clip = &music;
    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(backend.activeVoices(), 0);
    source->Play();  // a disabled source plays nothing
    // The one entry is the music from before; the call on the disabled source left no record.
    EXPECT_EQ(backend.played().size(), 1u);
    source->SetEnabled(true);
    source->Play();
    // Destroying the object while its clip plays must end the voice at once, without waiting for a
    // step.
    DestroyImmediate(source->gameObject());
    EXPECT_EQ(backend.activeVoices(), 0);
}
