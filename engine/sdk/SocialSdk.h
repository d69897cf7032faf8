#pragma once
#include <functional>
#include <string>

namespace engine {

// The social network's app service: start-up, app activation and its usage switches.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    // `done` runs in the frame loop once the service has started.
    virtual void Initialize(const std::string& appId, std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetLimitEventUsage(bool limited) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void Update(float realDeltaTime) {}
};

}  // namespace engine
