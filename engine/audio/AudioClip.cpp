/*
 * Turns WAVE bytes into clips in two stages: ReadHeader validates the format and locates the
 * samples, Convert makes floats of them. FromWav runs both at once, while files loaded through the
 * asset database run the first in FromEncoded and leave the second to data(). Until then Encoded
 * carries the format and the place of the samples, though channel count, rate and length are
 * already set on the clip. Convert makes no checks of its own, so it must only see a format that
 * ReadHeader accepted.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {
namespace {

// Little-endian reads byte by byte, so `p` needs no alignment. The top byte is widened to unsigned
// first, because 128 or more shifted by 24 would reach the sign bit of an int. Bytes 44 AC 00 00
// (hex) give 0xAC44 = 44100.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Gives false so that a check can report and leave in one statement; a null `error` drops the
// reason.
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

// Where the samples are: the header checked, the data chunk found. A file this reader does not
// take fails here, before anything is converted.
bool ReadHeader(std::span<const std::uint8_t> b, Format& fmt, std::span<const std::uint8_t>& data, std::string* error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    bool haveFmt = false;
    bool haveData = false;
    size_t pos = 12;
    // A chunk is a 4-byte id, a 4-byte size and the body. The condition leaves room for the id and
    // size, so `avail` below cannot wrap under zero.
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
            // The extensible header keeps the real format in its sub-format field. Replacing the
            // tag here lets the checks at the end treat plain and extensible files alike.
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) return Fail(error, "the extensible format chunk is cut short");
                fmt.tag = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            // A data chunk longer than the file (a recording cut off) keeps what is there.
            data = b.subspan(body, size_t(std::min<std::uint64_t>(size, avail)));
            haveData = true;
            // The walk ends at the first data chunk, so a format chunk has to come before it; one
            // that follows is not seen and the file fails with "no format chunk".
            break;
        }
        // Any other chunk that claims more than is left ends the walk, which keeps `pos` inside
        // the file. A chunk with size 5 and enough bytes behind it moves on by 8 + 5 + 1 = 14.
        if (size > avail) break;
        pos = body + size_t(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (fmt.channels < 1 || fmt.channels > 8) return Fail(error, "unsupported channel count");
    // A stored rate of 2^31 or more turns negative in the cast to int and is refused here as well.
    if (fmt.sampleRate < 1 || fmt.sampleRate > 384000) return Fail(error, "unsupported sample rate");
    // These two tests also protect the divisions by sample size here and in Convert: past them
    // `bits` is at least 8, so neither divisor can be zero.
    const bool isInt = fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool isFloat = fmt.tag == kFormatFloat && (fmt.bits == 32 || fmt.bits == 64);
    if (!isInt && !isFloat) return Fail(error, "unsupported sample format (integer PCM or float only)");
    // Only whole frames are played.
    const size_t frameBytes = size_t(fmt.bits / 8) * size_t(fmt.channels);
    // For 16-bit stereo a frame is 4 bytes, so 1003 data bytes are cut to 1000, or 250 frames.
    data = data.first(data.size() / frameBytes * frameBytes);
    return true;
}

// The samples of a data chunk ReadHeader took, as floats.
void Convert(const Format& fmt, std::span<const std::uint8_t> data, std::vector<float>& out) {
    // Counts single samples, not frames. The division leaves no remainder because ReadHeader cut
    // the data to whole frames.
    out.resize(data.size() / size_t(fmt.bits / 8));
    // One loop per sample format, so the conversion runs without a decision per sample.
    const std::uint8_t* p = data.data();
    const size_t n = out.size();
    float* o = out.data();
    // NaN becomes silence, and infinities and values out of range are held at -1 or 1.
    const auto clampFloat = [](float v) {
        if (!(v == v)) return 0.f;  // NaN in a file must not reach the mixer
        return std::max(-1.f, std::min(1.f, v));
    };
    if (fmt.tag == kFormatFloat && fmt.bits == 32) {
        for (size_t i = 0; i < n; ++i, p += 4) {
            float f;
            // Copied rather than read through a cast pointer, since samples in a file need not be
            // aligned for a float.
            std::memcpy(&f, p, 4);
            o[i] = clampFloat(f);
        }
    } else if (fmt.tag == kFormatFloat) {
        for (size_t i = 0; i < n; ++i, p += 8) {
            double d;
            std::memcpy(&d, p, 8);
            o[i] = clampFloat(float(d));
        }
    } else if (fmt.bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        for (size_t i = 0; i < n; ++i, ++p) o[i] = (int(p[0]) - 128) / 128.f;
    } else if (fmt.bits == 16) {
        // The cast to a signed type restores negative values: bytes 00 80 (hex) read as 32768,
        // become -32768 and give -1.
        for (size_t i = 0; i < n; ++i, p += 2) o[i] = std::int16_t(U16(p)) / 32768.f;
    } else if (fmt.bits == 24) {
        for (size_t i = 0; i < n; ++i, p += 3) {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Bit 23 is the sign of a 24-bit sample, so it is copied into the top byte. 0xFFFFFF
            // becomes -1 and 0x800000 becomes -8388608, which gives exactly -1.
            if (v & 0x800000) v |= ~0xFFFFFF;
            o[i] = v / 8388608.f;
        }
    } else {
        for (size_t i = 0; i < n; ++i, p += 4) o[i] = float(double(std::int32_t(U32(p))) / 2147483648.0);
    }
}

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Registers the WAVE loader from its constructor, so the global below does it during static
// initialisation. A packed file is used in place without a copy; a loose one is read into a string
// that the clip takes over.
struct ClipLoader {
    ClipLoader() {
        AssetDatabase::RegisterLoader("AudioClip", {".wav", ".WAV"},
                                      [](const std::string& full, std::string& error) -> std::unique_ptr<Asset> {
                                          if (auto packed = AssetDatabase::PackedFile(full))
                                              return AudioClip::FromKeptWavFile(*packed, &error);
                                          std::string bytes;
                                          if (!AssetDatabase::ReadText(full, bytes)) {
                                              error = "could not be read";
                                              return nullptr;
                                          }
                                          return AudioClip::FromWavFile(std::move(bytes), &error);
                                      });
    }
};
ClipLoader g_loader;

}  // namespace

// A loaded file's bytes and where its samples are in them, until the first play converts them.
struct AudioClip::Encoded {
    std::once_flag converted;
    std::string file;        // the bytes when the clip holds them
    std::string_view bytes;  // the file's bytes: `file`, or where they are kept
    Format format;
    size_t offset = 0;
    size_t size = 0;
    std::shared_ptr<const Samples> samples;  // set once converted
};

// Channel count and rate are raised to at least 1, which keeps the divisions valid. A partial last
// frame is dropped: 5 floats in 2 channels leave 2 frames and 4 floats.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::max(1, channels)), sampleRate_(std::max(1, sampleRate)) {
    frames_ = std::int64_t(samples.size() / size_t(channels_));
    samples.resize(size_t(frames_) * channels_);
    data_ = std::make_shared<Samples>(std::move(samples));
}

// Converts at once and keeps nothing of `bytes`, so the caller may free them on return.
std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    Format fmt;
    std::span<const std::uint8_t> data;
    if (!ReadHeader(bytes, fmt, data, error)) return nullptr;
    std::vector<float> samples;
    Convert(fmt, data, samples);
    return std::make_unique<AudioClip>(std::move(name), fmt.channels, fmt.sampleRate, std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(std::string bytes, std::string* error) {
    auto encoded = std::make_shared<Encoded>();
    encoded->file = std::move(bytes);
    // The view is taken after the string has reached its final place; one taken before the move
    // could point at the old string's storage.
    encoded->bytes = encoded->file;
    return FromEncoded(std::move(encoded), error);
}

std::unique_ptr<AudioClip> AudioClip::FromKeptWavFile(std::string_view bytes, std::string* error) {
    auto encoded = std::make_shared<Encoded>();
    encoded->bytes = bytes;
    return FromEncoded(std::move(encoded), error);
}

// The clip's name stays empty, so name() falls back to the asset name. On failure the Encoded goes
// away with the bytes it holds.
std::unique_ptr<AudioClip> AudioClip::FromEncoded(std::shared_ptr<Encoded> encoded, std::string* error) {
    const auto bytes = Bytes(encoded->bytes);
    Format fmt;
    std::span<const std::uint8_t> data;
    if (!ReadHeader(bytes, fmt, data, error)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->channels_ = fmt.channels;
    clip->sampleRate_ = fmt.sampleRate;
    clip->frames_ = std::int64_t(data.size() / (size_t(fmt.bits / 8) * size_t(fmt.channels)));
    // Stored as an offset and a size into `bytes`, from which data() cuts the same range again.
    encoded->offset = size_t(data.data() - bytes.data());
    encoded->size = data.size();
    encoded->format = fmt;
    clip->encoded_ = std::move(encoded);
    // The default empty sample list is not needed, as data() answers from `encoded_` whenever that
    // is set.
    clip->data_.reset();
    return clip;
}

const std::shared_ptr<const AudioClip::Samples>& AudioClip::data() const {
    if (Encoded* e = encoded_.get()) {
        // Threads that ask at the same time wait for one conversion. If it throws, for example for
        // lack of memory, the flag stays unset and the next call tries again with the bytes still
        // in place.
        std::call_once(e->converted, [e] {
            auto samples = std::make_shared<Samples>();
            Convert(e->format, Bytes(e->bytes).subspan(e->offset, e->size), *samples);
            e->samples = std::move(samples);
            e->bytes = {};
            // Swapping with a temporary releases the memory, where clear() could keep the
            // capacity. The view was emptied just before, so it never points at freed bytes.
            std::string().swap(e->file);  // the floats replace the bytes
        });
        return e->samples;
    }
    return data_;
}

AudioClip* AudioClip::Load(std::string_view path) {
    static std::set<std::string, std::less<>> failed;
    std::string error;
    AudioClip* clip = AssetDatabase::Load<AudioClip>(std::string(path), &error);
    if (clip) return clip;
    // Only the log line is limited by `failed`; each call still asks the database, so a path that
    // failed once can succeed later.
    if (failed.emplace(path).second) Log::Error("Audio clip \"" + std::string(path) + "\": " + error + "; the sound stays silent");
    return nullptr;
}

}  // namespace engine
