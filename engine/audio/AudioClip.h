#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1]. Read from RIFF/WAVE files with integer
// PCM (8, 16, 24 or 32 bits) or float (32 or 64 bits) samples, plain or in the extensible
// header. The samples are shared with whatever plays them, so a clip may go away while a voice
// still plays it.
//
// A clip loaded from a file checks the file's header when it loads (a file this reader does not
// take fails there, as before) and keeps the file's bytes; the samples are converted to floats
// on the first `data()`, which is when a backend starts playing it. A scene names two dozen
// clips and a headless run plays none of them.
class AudioClip : public Asset {
    ENGINE_ASSET(AudioClip)
public:
    using Samples = std::vector<float>;

    AudioClip() = default;
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_.empty() ? assetName : name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    std::int64_t samples() const { return frames_; }  // frames (samples per channel)
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.f; }
    // The samples; converted from the file's bytes on the first call.
    const std::shared_ptr<const Samples>& data() const;

    // Null and a reason in `error` when the bytes are not a WAVE file this reader takes.
    static std::unique_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    // The same from a whole file's bytes, which the clip keeps: the header is checked now, the
    // samples are converted on the first `data()`.
    static std::unique_ptr<AudioClip> FromWavFile(std::string bytes, std::string* error = nullptr);
    // The same from a file's bytes that stay where they are for as long as the clip (a file of
    // the assets pack, which is mapped for the whole run): the clip reads them in place.
    static std::unique_ptr<AudioClip> FromKeptWavFile(std::string_view bytes, std::string* error = nullptr);

    // A clip under the assets folder by path, with or without ".wav" ("Audio/click"), through
    // the asset database (scene fields of type AudioClip* load the same way). Loaded once and
    // kept; a missing or unreadable file logs one line (once per path) and gives null.
    static AudioClip* Load(std::string_view path);

private:
    struct Encoded;  // a loaded file's bytes until they are converted
    static std::unique_ptr<AudioClip> FromEncoded(std::shared_ptr<Encoded> encoded, std::string* error);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::int64_t frames_ = 0;
    mutable std::shared_ptr<const Samples> data_ = std::make_shared<Samples>();
    mutable std::shared_ptr<Encoded> encoded_;
};

}  // namespace engine
