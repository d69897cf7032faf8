/*
 * Simulates playback with a map of voices whose positions move only in Update. A voice is in the
 * map exactly as long as it is active, so ending or stopping it means erasing it, and queries for
 * an unknown id give defaults. The play history is separate and outlives the voices.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// Name and length are copied, so the voice does not depend on the clip afterwards. Asking for
// neither needs the samples, so a clip loaded from a file stays unconverted.
VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip.name(), clip.length(), 0.f, false, params};
    played_.push_back({clip.name(), id, params});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool NullAudioBackend::IsActive(VoiceId voice) const { return voices_.count(voice) > 0; }

float NullAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : it->second.position;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

VoiceParams NullAudioBackend::ParamsOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceParams{} : it->second.params;
}

std::vector<std::string> NullAudioBackend::playedClips() const {
    std::vector<std::string> out;
    for (auto& r : played_) out.push_back(r.clip);
    return out;
}

void NullAudioBackend::Update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(dt > 0.f)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A pitch of 0 holds the voice in place without ending it.
        if (!v.paused) v.position += dt * std::max(0.f, v.params.pitch);
        if (v.position >= v.length) {
            if (v.params.loop && v.length > 0.f) {
                // Keeps the overshoot: at 1.9 s of a 2 s loop, a step of 0.3 s reaches 2.2 and
                // wraps to 0.2. A clip of zero length cannot wrap and ends even when it loops.
                v.position = std::fmod(v.position, v.length);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
