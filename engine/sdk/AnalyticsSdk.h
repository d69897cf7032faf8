#pragma once
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// One revenue report: what was bought, for how much, and the store's proof of it.
struct BusinessEvent {
    std::string currency;
    int amount = 0;  // in the currency's smallest unit (cents)
    std::string itemType;
    std::string itemId;
    std::string cartType;
    std::string receipt;
    std::string transactionId;
};

// The analytics service: events reach it only after Initialize and while submission is on.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // The game's keys for the service; the collector address may be empty (nothing is posted).
    virtual void Initialize(const std::string& gameKey, const std::string& collectorUrl) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
    virtual bool EventSubmissionEnabled() const = 0;

    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void AddBusinessEvent(const BusinessEvent& event) = 0;
};

}  // namespace engine
