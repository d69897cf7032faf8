#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {
namespace {

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

bool Decode(std::span<const std::uint8_t> b, Format& fmt, std::vector<float>& out, std::string* error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    bool haveFmt = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* h = b.data() + pos;
        const std::uint64_t size = U32(h + 4);
        const size_t body = pos + 8;
        const size_t avail = b.size() - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) return Fail(error, "the format chunk is cut short");
            const std::uint8_t* f = b.data() + body;
            fmt.tag = U16(f);
            fmt.channels = U16(f + 2);
            fmt.sampleRate = int(U32(f + 4));
            fmt.blockAlign = U16(f + 12);
            fmt.bits = U16(f + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) return Fail(error, "the extensible format chunk is cut short");
                fmt.tag = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            // A data chunk longer than the file (a recording cut off) keeps what is there.
            data = b.subspan(body, size_t(std::min<std::uint64_t>(size, avail)));
            haveData = true;
            break;
        }
        if (size > avail) break;
        pos = body + size_t(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (fmt.channels < 1 || fmt.channels > 8) return Fail(error, "unsupported channel count");
    if (fmt.sampleRate < 1 || fmt.sampleRate > 384000) return Fail(error, "unsupported sample rate");
    const bool isInt = fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool isFloat = fmt.tag == kFormatFloat && (fmt.bits == 32 || fmt.bits == 64);
    if (!isInt && !isFloat) return Fail(error, "unsupported sample format (integer PCM or float only)");
    const int bytesPerSample = fmt.bits / 8;
    const size_t frameBytes = size_t(bytesPerSample) * fmt.channels;
    const size_t frames = data.size() / frameBytes;
    out.resize(frames * fmt.channels);
    // One loop per sample format, so the conversion runs without a decision per sample.
    const std::uint8_t* p = data.data();
    const size_t n = out.size();
    float* o = out.data();
    const auto clampFloat = [](float v) {
        if (!(v == v)) return 0.f;  // NaN in a file must not reach the mixer
        return std::max(-1.f, std::min(1.f, v));
    };
    if (isFloat && fmt.bits == 32) {
        for (size_t i = 0; i < n; ++i, p += 4) {
            float f;
            std::memcpy(&f, p, 4);
            o[i] = clampFloat(f);
        }
    } else if (isFloat) {
        for (size_t i = 0; i < n; ++i, p += 8) {
            double d;
            std::memcpy(&d, p, 8);
            o[i] = clampFloat(float(d));
        }
    } else if (fmt.bits == 8) {
        for (size_t i = 0; i < n; ++i, ++p) o[i] = (int(p[0]) - 128) / 128.f;
    } else if (fmt.bits == 16) {
        for (size_t i = 0; i < n; ++i, p += 2) o[i] = std::int16_t(U16(p)) / 32768.f;
    } else if (fmt.bits == 24) {
        for (size_t i = 0; i < n; ++i, p += 3) {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            if (v & 0x800000) v |= ~0xFFFFFF;
            o[i] = v / 8388608.f;
        }
    } else {
        for (size_t i = 0; i < n; ++i, p += 4) o[i] = float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
    return true;
}

// The whole file in one read.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(size_t(size));
    in.seekg(0);
    return size == 0 || bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

struct ClipLoader {
    ClipLoader() {
        AssetDatabase::RegisterLoader("AudioClip", {".wav", ".WAV"},
                                      [](const std::string& full, std::string& error) -> std::unique_ptr<Asset> {
                                          std::vector<std::uint8_t> bytes;
                                          if (!ReadWhole(full, bytes)) {
                                              error = "could not be read";
                                              return nullptr;
                                          }
                                          return AudioClip::FromWav(bytes, std::string(), &error);
                                      });
    }
};
ClipLoader g_loader;

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::max(1, channels)), sampleRate_(std::max(1, sampleRate)) {
    frames_ = std::int64_t(samples.size() / size_t(channels_));
    samples.resize(size_t(frames_) * channels_);
    data_ = std::make_shared<Samples>(std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    Format fmt;
    std::vector<float> samples;
    if (!Decode(bytes, fmt, samples, error)) return nullptr;
    return std::make_unique<AudioClip>(std::move(name), fmt.channels, fmt.sampleRate, std::move(samples));
}

AudioClip* AudioClip::Load(std::string_view path) {
    static std::set<std::string, std::less<>> failed;
    std::string error;
    AudioClip* clip = AssetDatabase::Load<AudioClip>(std::string(path), &error);
    if (clip) return clip;
    if (failed.emplace(path).second) Log::Error("Audio clip \"" + std::string(path) + "\": " + error + "; the sound stays silent");
    return nullptr;
}

}  // namespace engine
