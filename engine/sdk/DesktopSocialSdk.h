#pragma once
#include <functional>
#include <vector>

#include "engine/sdk/SocialSdk.h"

namespace engine {

// The social network's app service on the desktop: starts after a short delay; an activation
// while app events are not limited becomes a line of the services event log.
class DesktopSocialSdk : public SocialSdk {
public:
    static constexpr float kStartSeconds = 0.2f;

    void Initialize(const std::string& appId, std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void SetLimitEventUsage(bool limited) override { limited_ = limited; }
    void SetAutoLogAppEventsEnabled(bool enabled) override { autoLog_ = enabled; }
    void SetAdvertiserTrackingEnabled(bool enabled) override { tracking_ = enabled; }
    void Update(float realDeltaTime) override;

    bool LimitEventUsage() const { return limited_; }
    bool AutoLogAppEvents() const { return autoLog_; }
    bool AdvertiserTracking() const { return tracking_; }

private:
    bool initialized_ = false;
    bool starting_ = false;
    float startLeft_ = 0.f;
    std::vector<std::function<void()>> waiting_;
    // Limited until told otherwise: nothing is reported before the consent is known.
    bool limited_ = true;
    bool autoLog_ = false;
    bool tracking_ = false;
};

}  // namespace engine
