/*
 * Builds WAV files in memory and checks what AudioClip makes of them: the samples, the length, or
 * the reason for refusing. Three ways in must agree: FromWav, FromWavFile, which is given the
 * file's bytes to hold, and FromKeptWavFile, which reads bytes kept by the caller. The last test
 * goes through real files and AudioClip::Load, which depends on the asset root shared by the whole
 * process, so it puts the old root back at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "WavBuilder.h"

using namespace engine;

namespace {
void Bytes(WavBuilder& w, std::initializer_list<int> bytes) {
    for (int b : bytes) w.data.push_back(std::uint8_t(b));
}
}  // namespace

TEST(WavReader, DecodesEverySampleFormat) {
    struct Case {
        const char* what;
        std::uint16_t tag, bits, channels;
        bool extensible;
        std::vector<int> bytes;
        std::vector<float> expected;
    };
    // The float row uses the machine's own bytes for 0.5. WAV data is little-endian, so this
    // matches on a little-endian machine.
    float half = 0.5f;
    std::uint8_t hb[4];
    std::memcpy(hb, &half, 4);
    // Integer samples are divided by half their range. 8-bit ones are unsigned around 128, so 255
    // gives (255 - 128) / 128 = 127/128. Wider ones are signed with the low byte first: 0x00 0x40
    // is 16384, and 16384 / 32768 = 0.5, while 0x00 0xC0 is -16384 and gives -0.5.
    const std::vector<Case> cases = {
        {"8-bit", 1, 8, 1, false, {0, 128, 255}, {-1.f, 0.f, 127 / 128.f}},
        {"16-bit", 1, 16, 1, false, {0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F}, {-1.f, 0.5f, 32767 / 32768.f}},
        {"16-bit stereo", 1, 16, 2, false, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"24-bit", 1, 24, 1, false, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit", 1, 32, 1, false, {0, 0, 0, 0x40}, {0.5f}},
        {"float", 3, 32, 1, false, {hb[0], hb[1], hb[2], hb[3]}, {0.5f}},
        {"extensible 16-bit", 1, 16, 1, true, {0x00, 0x40}, {0.5f}},
    };
    for (const auto& c : cases) {
        WavBuilder w;
        w.tag = c.tag;
        w.bits = c.bits;
        w.channels = c.channels;
        w.extensible = c.extensible;
        for (int b : c.bytes) w.data.push_back(std::uint8_t(b));
        std::string err;
        auto clip = AudioClip::FromWav(w.Build(), "c", &err);
        ASSERT_NE(clip, nullptr) << c.what << ": " << err;
        ASSERT_EQ(clip->data()->size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR((*clip->data())[i], c.expected[i], 1e-6f) << c.what << " " << i;
        EXPECT_EQ(clip->channels(), c.channels);
        // samples() counts per channel, while data() holds the channels interleaved: the stereo
        // row has two values but one sample.
        EXPECT_EQ(clip->samples(), std::int64_t(c.expected.size() / c.channels));

        // A clip loaded from its file, whether it holds the bytes or reads them where they are
        // kept, knows its length at once and converts the same samples when it is first played.
        const auto bytes = w.Build();
        // A clip that reads in place depends on this string, so it is declared outside the loop
        // and outlives both clips.
        const std::string kept(bytes.begin(), bytes.end());
        for (bool holds : {true, false}) {
            SCOPED_TRACE(holds ? "holds the bytes" : "reads them in place");
            auto file = holds ? AudioClip::FromWavFile(kept, &err) : AudioClip::FromKeptWavFile(kept, &err);
            ASSERT_NE(file, nullptr) << c.what << ": " << err;
            EXPECT_EQ(file->channels(), clip->channels()) << c.what;
            EXPECT_EQ(file->frequency(), clip->frequency()) << c.what;
            EXPECT_EQ(file->samples(), clip->samples()) << c.what;
            const auto& samples = file->data();
            ASSERT_NE(samples, nullptr) << c.what;
            // Exact equality is meant here, unlike the tolerance above: every route must do the
            // same conversion.
            EXPECT_EQ(*samples, *clip->data()) << c.what;
            // A second call must return the very same buffer, not an equal one made afresh.
            EXPECT_EQ(file->data().get(), samples.get()) << c.what << ": converted once";
        }
    }
}

TEST(WavReader, SkipsOtherChunksAndKeepsWhatACutFileHolds) {
    WavBuilder w;
    w.listChunkFirst = true;
    // Eight bytes make four 16-bit mono samples, and at 4 samples a second they last exactly one
    // second.
    w.rate = 4;
    Bytes(w, {0, 0, 0, 0, 0, 0, 0, 0});
    auto clip = AudioClip::FromWav(w.Build(), "padded");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);

    auto cut = AudioClip::FromWav(w.Build(1000), "cut");  // data size claims more than there is
    ASSERT_NE(cut, nullptr);
    // The claimed 1000 bytes are limited to the 8 that are there, so the count matches the uncut
    // clip.
    EXPECT_EQ(cut->samples(), 4);

    // A stereo 16-bit file cut in the middle of a frame keeps the whole frames only.
    WavBuilder stereo;
    stereo.channels = 2;
    // A stereo 16-bit frame takes 4 bytes, so these 7 hold one whole frame. The remaining 3 bytes
    // are dropped, even though two of them would make a full left sample.
    Bytes(stereo, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00});
    for (bool fromFile : {false, true}) {
        const auto bytes = stereo.Build();
        auto clip = fromFile ? AudioClip::FromWavFile(std::string(bytes.begin(), bytes.end()))
                             : AudioClip::FromWav(bytes, "odd");
        ASSERT_NE(clip, nullptr) << fromFile;
        EXPECT_EQ(clip->samples(), 1) << fromFile;
        EXPECT_EQ(*clip->data(), (std::vector<float>{0.5f, -0.5f})) << fromFile;
    }
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The builders below each describe a format the reader has to turn down; the rest of the file
    // stays well formed, so the refusal comes from the format itself.
    WavBuilder adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    Bytes(adpcm, {1, 2});
    WavBuilder noChannels;
    noChannels.channels = 0;
    WavBuilder odd;
    odd.bits = 12;
    auto good = WavBuilder{}.Build();
    std::vector<std::uint8_t> noData;  // the data chunk header dropped
    // With no samples added, the file ends in the 8-byte header of the data chunk, and leaving out
    // the last 8 bytes removes just that. Writing i + 8 < size avoids an unsigned subtraction that
    // would wrap on a short file.
    for (size_t i = 0; i + 8 < good.size(); ++i) noData.push_back(good[i]);
    std::vector<std::uint8_t> headerOnly;
    // Twelve bytes cover the RIFF tag, the size and the WAVE tag, so no format chunk follows.
    for (size_t i = 0; i < 12; ++i) headerOnly.push_back(good[i]);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"compressed", adpcm.Build()},
        {"no channels", noChannels.Build()},
        {"12-bit", odd.Build()},
        {"no data chunk", noData},
        {"header only", headerOnly},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "x", &err), nullptr) << c.what;
        // A null clip alone is not enough: the caller must also be given a reason.
        EXPECT_FALSE(err.empty()) << c.what;
        // A file is refused when it loads, with the same reason, not when it is first played.
        std::string fileErr;
        EXPECT_EQ(AudioClip::FromWavFile(std::string(c.bytes.begin(), c.bytes.end()), &fileErr), nullptr) << c.what;
        EXPECT_EQ(fileErr, err) << c.what;
        std::string keptErr;
        const std::string kept(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(AudioClip::FromKeptWavFile(kept, &keptErr), nullptr) << c.what;
        EXPECT_EQ(keptErr, err) << c.what;
    }
}

TEST(AudioClipLoad, LoadsWavFilesFromTheAssetsFolderAndLogsAMissingOneOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "audio-clip-load-test";
    std::filesystem::create_directories(dir / "Audio");
    WavBuilder w;
    // Twenty zero bytes are ten 16-bit samples, one second at this rate.
    w.rate = 10;
    for (int i = 0; i < 20; ++i) w.data.push_back(0);
    const auto bytes = w.Build();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir / "Audio" / "click.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    std::ofstream(dir / "Audio" / "broken.wav", std::ios::binary) << "not a sound";
    // The root is process-wide, and tests that run later in this program need the old one.
    const std::string oldRoot = AssetDatabase::Root();
    AssetDatabase::SetRoot(dir.string());
    AssetDatabase::Clear();

    LogCapture cap;
    AudioClip* click = AudioClip::Load("Audio/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
    EXPECT_FLOAT_EQ(click->length(), 1.f);
    // The name with and without its extension must lead to one shared clip, not two copies.
    EXPECT_EQ(AudioClip::Load("Audio/click.wav"), click);
    // This has to come before the failing loads below, which do log.
    EXPECT_TRUE(cap.Lines().empty());
    // The second round fails again but must add no line, so a sound requested over and over cannot
    // flood the log.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(AudioClip::Load("Audio/does-not-exist"), nullptr);
        EXPECT_EQ(AudioClip::Load("Audio/broken"), nullptr);
    }
    EXPECT_EQ(cap.Count("does-not-exist"), 1);
    EXPECT_EQ(cap.Count("broken"), 1);

    AssetDatabase::SetRoot(oldRoot);
    AssetDatabase::Clear();
    std::filesystem::remove_all(dir);
}
