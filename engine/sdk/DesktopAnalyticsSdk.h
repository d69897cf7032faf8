#pragma once
#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

// Analytics on the desktop: every accepted event becomes a line of the services event log.
// Nothing is written before Initialize or while submission is off.
class DesktopAnalyticsSdk : public AnalyticsSdk {
public:
    void Initialize(const std::string& gameKey, const std::string& collectorUrl) override;
    bool IsInitialized() const override { return initialized_; }
    void SetEnabledEventSubmission(bool enabled) override { submission_ = enabled; }
    bool EventSubmissionEnabled() const override { return submission_; }
    void AddDesignEvent(const std::string& eventId) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void AddBusinessEvent(const BusinessEvent& event) override;

private:
    bool Accepting() const { return initialized_ && submission_; }
    bool initialized_ = false;
    // Off until the game says otherwise, so nothing leaves before the consent is applied.
    bool submission_ = false;
};

}  // namespace engine
