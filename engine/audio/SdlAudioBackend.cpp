/*
 * Keeps a map of voices shared between the caller's thread and SDL's audio thread, which pulls
 * sound through Callback into Mix. The public calls hold the device lock while they touch the map;
 * Mix takes no lock because SDL already holds it during the callback. Mix only marks a voice as
 * ended, and Update erases it later on the caller's side. Without a device there is no second
 * thread, the lock does nothing and Update moves the cursors itself.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    // Mix adds to what is in the buffer, so it has to start as silence.
    std::fill(stream, stream + len, Uint8(0));
    // A stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
    self->Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request; SDL converts the rest, so the callback can
    // count on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Set before the device starts, because Mix divides by it. SDL opens devices paused, and the
    // next call lets the callback run.
    deviceRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Closing ends the callbacks before the voice map is destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}
void SdlAudioBackend::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    Voice v;
    // Fetched before the lock is taken, since the first call may convert a whole file and would
    // hold up the mixer. The shared pointer keeps the samples alive even if the clip goes away.
    v.samples = clip.data();
    v.channels = clip.channels();
    v.rate = clip.frequency();
    v.frames = clip.samples();
    v.params = params;
    Lock();
    const VoiceId id = next_++;
    voices_[id] = std::move(v);
    Unlock();
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    Lock();
    voices_.erase(voice);
    Unlock();
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Lock();
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
    Unlock();
}

void SdlAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    Lock();
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
    Unlock();
}

bool SdlAudioBackend::IsActive(VoiceId voice) const {
    Lock();
    auto it = voices_.find(voice);
    // A voice that has played out counts as inactive at once, though it stays in the map until the
    // next Update.
    const bool active = it != voices_.end() && !it->second.ended;
    Unlock();
    return active;
}

float SdlAudioBackend::Position(VoiceId voice) const {
    Lock();
    auto it = voices_.find(voice);
    // The cursor counts clip frames, so dividing by the clip's own rate gives clip seconds at any
    // pitch: 22050 frames at 44100 Hz are 0.5 s.
    const float pos = it == voices_.end() ? 0.f : float(it->second.cursor / it->second.rate);
    Unlock();
    return pos;
}

void SdlAudioBackend::Update(float dt) {
    Lock();
    if (device_ == 0 && dt > 0.f) {
        // Without a device the voices keep time here instead of in the mixer.
        for (auto& [id, v] : voices_) {
            if (v.paused || v.ended) continue;
            // Seconds become clip frames: 0.5 s at 44100 Hz and pitch 2 advance 44100 frames.
            v.cursor += double(dt) * v.rate * std::max(0.f, v.params.pitch);
            if (v.cursor >= double(v.frames)) {
                if (v.params.loop && v.frames > 0) v.cursor = std::fmod(v.cursor, double(v.frames));
                else v.ended = true;
            }
        }
    }
    std::erase_if(voices_, [](const auto& kv) { return kv.second.ended; });
    Unlock();
}

void SdlAudioBackend::Mix(float* out, int frames) {
    for (auto& entry : voices_) {
        Voice& v = entry.second;
        if (v.paused || v.ended || v.frames <= 0) continue;
        const float* s = v.samples->data();
        // Clip frames per output frame. A 44100 Hz clip on a 48000 Hz device at pitch 1 moves
        // 0.91875 frames each time; pitch 0 leaves the voice silent in place but still active.
        const double step = double(v.rate) / deviceRate_ * std::clamp(v.params.pitch, 0.f, 3.f);
        if (step <= 0.0) continue;
        const float vol = std::clamp(v.params.volume, 0.f, 1.f);
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= double(v.frames)) {
                if (!v.params.loop) {
                    v.ended = true;
                    break;
                }
                // The fraction past the end is kept, so a loop does not drift: 100.4 in a clip of
                // 100 frames becomes 0.4.
                v.cursor = std::fmod(v.cursor, double(v.frames));
            }
            const auto f0 = std::int64_t(v.cursor);
            // The neighbour to blend with is the first frame when looping, which joins end and
            // start smoothly, and the last frame itself otherwise, which avoids reading past the
            // samples.
            const auto f1 = (f0 + 1 < v.frames) ? f0 + 1 : (v.params.loop ? 0 : f0);
            const float t = float(v.cursor - double(f0));
            // A mono clip gives its one channel to both sides; of a clip with more than two
            // channels the first two are heard.
            auto at = [&](std::int64_t frame, int ch) { return s[frame * v.channels + std::min(ch, v.channels - 1)]; };
            for (int ch = 0; ch < 2; ++ch) {
                const float a = at(f0, ch), b = at(f1, ch);
                // Linear interpolation: at cursor 2.25 the result is three quarters of frame 2 and
                // one quarter of frame 3. The sum is clamped after each voice, so the output stays
                // in range however many play.
                out[i * 2 + ch] = std::clamp(out[i * 2 + ch] + (a + (b - a) * t) * vol, -1.f, 1.f);
            }
            v.cursor += step;
        }
    }
}

}  // namespace engine
