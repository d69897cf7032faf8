/*
 * Runs a clock for one named clip at a time. Play looks the clip up, stores its index and rewinds;
 * Update advances the time and ends a clip that does not loop. playing_ is the index of the
 * running clip or -1, while last_ outlives the end so that currentClip can still name it.
 */
#include "engine/render/ClipPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ClipPlayer);

namespace {
const std::string kNone;
}

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
    t.Field("clips", &ClipPlayer::clips_);
    t.Field("playAutomatically", &ClipPlayer::playAutomatically_);
}

int ClipPlayer::Find(std::string_view name) const {
    for (int i = 0; i < clipCount(); ++i)
        if (clips_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

bool ClipPlayer::HasClip(std::string_view name) const { return Find(name) >= 0; }

bool ClipPlayer::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        Log::Warning("ClipPlayer on \"" + (gameObject() ? gameObject()->Path() : std::string()) + "\" has no clip \"" +
                     std::string(name) + "\"");
        return false;
    }
    playing_ = last_ = i;
    time_ = 0.f;
    return true;
}

bool ClipPlayer::Play() {
    if (clips_.empty()) return false;
    return Play(clips_.front().name);
}

bool ClipPlayer::CrossFade(std::string_view name, float) { return Play(name); }

void ClipPlayer::Stop() { playing_ = -1; }

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

const std::string& ClipPlayer::currentClip() const {
    return last_ >= 0 && last_ < clipCount() ? clips_[static_cast<size_t>(last_)].name : kNone;
}

// The flag is set on the first enable whether or not anything played, so switching the object off
// and on again does not start the clip a second time.
void ClipPlayer::OnEnable() {
    if (playAutomatically_ && !autoPlayed_) Play();
    autoPlayed_ = true;
}

void ClipPlayer::Update() {
    if (playing_ < 0) return;
    time_ += Time::deltaTime;
    const AnimationClipInfo& c = clips_[static_cast<size_t>(playing_)];
    // With a length of 2, a time of 2.1 is pulled back to 2 and playback ends. A looping clip's
    // time is not wrapped and keeps growing past its length.
    if (!c.loop && time_ >= c.length) {
        time_ = c.length;
        playing_ = -1;
    }
}

}  // namespace engine
