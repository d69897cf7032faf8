/*
 * Starts after a countdown in Update, then answers everyone who called Initialize meanwhile; calls
 * after the start are answered by the next Update.
 */
#include "engine/sdk/DesktopSocialSdk.h"

#include <nlohmann/json.hpp>

#include "engine/sdk/ServicesEventLog.h"

namespace engine {

void DesktopSocialSdk::Initialize(const std::string& appId, std::function<void()> done) {
    if (done) waiting_.push_back(std::move(done));
    if (initialized_) {
        startLeft_ = 0.f;
        starting_ = true;  // the answer still arrives in the frame loop, never inside this call
        return;
    }
    if (!starting_) {
        starting_ = true;
        startLeft_ = kStartSeconds;
    }
}

void DesktopSocialSdk::Update(float realDeltaTime) {
    if (!starting_) return;
    startLeft_ -= realDeltaTime;
    if (startLeft_ > 0.f) return;
    starting_ = false;
    initialized_ = true;
    // The list is moved out first because a callback may call Initialize again, which adds to
    // waiting_ and would disturb the loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done();
}

void DesktopSocialSdk::ActivateApp() {
    if (!initialized_ || limited_) return;
    ServicesEventLog::Append("social", {{"kind", "activate_app"}, {"advertiserTracking", tracking_}});
}

}  // namespace engine
