#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
AudioClip Tone(const char* name, int frames, int rate = 100, float value = 0.5f) {
    return AudioClip(name, 1, rate, std::vector<float>(size_t(frames), value));
}
}  // namespace

TEST(NullAudioBackend, KeepsTimeAndRecordsRequests) {
    NullAudioBackend b;
    const AudioClip clip = Tone("beep", 100);  // one second
    const VoiceId once = b.Play(clip, {0.5f, 2.f, false});
    const VoiceId looped = b.Play(clip, {1.f, 1.f, true});
    ASSERT_EQ(b.played().size(), 2u);
    EXPECT_EQ(b.played()[0].clip, "beep");
    EXPECT_FLOAT_EQ(b.played()[0].params.volume, 0.5f);
    b.Update(0.4f);
    EXPECT_TRUE(b.IsActive(once));
    EXPECT_NEAR(b.Position(once), 0.8f, 1e-5f);  // double speed
    b.SetPaused(once, true);
    b.Update(1.f);
    EXPECT_TRUE(b.IsActive(once));
    EXPECT_TRUE(b.IsPaused(once));
    b.SetPaused(once, false);
    b.Update(0.2f);
    EXPECT_FALSE(b.IsActive(once));  // played out
    EXPECT_TRUE(b.IsActive(looped));
    EXPECT_NEAR(b.Position(looped), 0.6f, 1e-5f);
    b.Stop(looped);
    EXPECT_FALSE(b.IsActive(looped));
    EXPECT_EQ(b.activeVoices(), 0);
}

TEST(SdlAudioBackend, MixesVoicesWithVolumePitchAndLoop) {
    // No device in the test run: the mixer is driven by hand.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture cap;
    SdlAudioBackend b;
    ASSERT_FALSE(b.isOpen());
    EXPECT_EQ(cap.Count("no sound device"), 1);
    const AudioClip a = Tone("a", 4, 48000, 0.5f);
    const AudioClip c = Tone("c", 2, 48000, 0.25f);
    const VoiceId va = b.Play(a, {0.5f, 1.f, false});
    b.Play(c, {1.f, 1.f, true});
    std::vector<float> out(2 * 6, 0.f);
    b.Mix(out.data(), 6);
    // Frames 0-3: 0.25 (a at half volume) + 0.25 (c); frames 4-5: c only, looping.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i * 2], 0.5f, 1e-6f) << i;
    for (int i = 4; i < 6; ++i) EXPECT_NEAR(out[i * 2 + 1], 0.25f, 1e-6f) << i;
    b.Update(0.f);
    EXPECT_FALSE(b.IsActive(va));

    // Without a device the voices still end on time.
    const VoiceId vs = b.Play(Tone("s", 48000, 48000), {1.f, 1.f, false});
    b.Update(0.5f);
    EXPECT_TRUE(b.IsActive(vs));
    b.Update(0.6f);
    EXPECT_FALSE(b.IsActive(vs));
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Audio, TheProgramChoosesTheBackend) {
    NullAudioBackend& rec = Audio::UseNullBackend();
    EXPECT_EQ(&Audio::backend(), &rec);
    const unsigned g = Audio::generation();
    NullAudioBackend& other = Audio::UseNullBackend();
    EXPECT_NE(Audio::generation(), g);
    EXPECT_EQ(&Audio::backend(), &other);
}
