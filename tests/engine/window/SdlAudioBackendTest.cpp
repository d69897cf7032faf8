#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
AudioClip Tone(const char* name, int frames, int rate = 100, float value = 0.5f) {
    return AudioClip(name, 1, rate, std::vector<float>(size_t(frames), value));
}
}  // namespace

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
