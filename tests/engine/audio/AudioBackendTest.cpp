/*
 * Checks the silent backend's clock and its record of requests, then how a backend is put in
 * place. Time moves only through Update, so positions can be worked out exactly without a sound
 * device.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"

using namespace engine;

namespace {
AudioClip Tone(const char* name, int frames, int rate = 100, float value = 0.5f) {
    return AudioClip(name, 1, rate, std::vector<float>(size_t(frames), value));
}
}  // namespace

TEST(NullAudioBackend, KeepsTimeAndRecordsRequests) {
    NullAudioBackend b;
    const AudioClip clip = Tone("beep", 100);  // one second
    // The parameters are volume, pitch and loop, in that order.
    const VoiceId once = b.Play(clip, {0.5f, 2.f, false});
    const VoiceId looped = b.Play(clip, {1.f, 1.f, true});
    ASSERT_EQ(b.played().size(), 2u);
    EXPECT_EQ(b.played()[0].clip, "beep");
    EXPECT_FLOAT_EQ(b.played()[0].params.volume, 0.5f);
    b.Update(0.4f);
    EXPECT_TRUE(b.IsActive(once));
    EXPECT_NEAR(b.Position(once), 0.8f, 1e-5f);  // double speed
    b.SetPaused(once, true);
    // This second would finish the voice if pausing did not hold its position at 0.8.
    b.Update(1.f);
    EXPECT_TRUE(b.IsActive(once));
    EXPECT_TRUE(b.IsPaused(once));
    b.SetPaused(once, false);
    // Another 0.2 s at double speed takes the position to 1.2, past the one-second end.
    b.Update(0.2f);
    EXPECT_FALSE(b.IsActive(once));  // played out
    EXPECT_TRUE(b.IsActive(looped));
    // The looped voice was never paused: 0.4 + 1.0 + 0.2 = 1.6 s, which wraps to 0.6.
    EXPECT_NEAR(b.Position(looped), 0.6f, 1e-5f);
    b.Stop(looped);
    EXPECT_FALSE(b.IsActive(looped));
    EXPECT_EQ(b.activeVoices(), 0);
}

TEST(Audio, TheProgramChoosesTheBackend) {
    NullAudioBackend& rec = Audio::UseNullBackend();
    EXPECT_EQ(&Audio::backend(), &rec);
    const unsigned g = Audio::generation();
    NullAudioBackend& other = Audio::UseNullBackend();
    // The changed number tells holders of older voices that the backend was replaced.
    EXPECT_NE(Audio::generation(), g);
    EXPECT_EQ(&Audio::backend(), &other);
}
