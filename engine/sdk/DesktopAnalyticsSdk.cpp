/*
 * Turns the game's analytics calls into entries of the services event log, all on the "analytics"
 * channel and told apart by their kind. The Add methods ask Accepting() first, so an event sent
 * before Initialize or while submission is off is dropped, not kept for later.
 */
#include "engine/sdk/DesktopAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "engine/sdk/ServicesEventLog.h"

namespace engine {

void DesktopAnalyticsSdk::Initialize(const std::string& gameKey, const std::string& collectorUrl) {
    initialized_ = true;
    ServicesEventLog::SetCollectorUrl(collectorUrl);
}

void DesktopAnalyticsSdk::AddDesignEvent(const std::string& eventId) {
    if (!Accepting()) return;
    ServicesEventLog::Append("analytics", {{"kind", "design"}, {"event", eventId}});
}

void DesktopAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!Accepting()) return;
    // The status value is the index here, so the order must match the enumerators of
    // ProgressionStatus. A status added there needs its name here too, or the lookup reads past
    // the end of the array.
    const char* names[] = {"start", "complete", "fail"};
    ServicesEventLog::Append("analytics", {{"kind", "progression"}, {"status", names[static_cast<int>(status)]}, {"event", progression}});
}

void DesktopAnalyticsSdk::AddBusinessEvent(const BusinessEvent& e) {
    if (!Accepting()) return;
    // The receipt stays out of the log: it is proof of payment, not something analytics needs to keep.
    ServicesEventLog::Append("analytics", {{"kind", "business"},
                                           {"currency", e.currency},
                                           {"amount", e.amount},
                                           {"itemType", e.itemType},
                                           {"itemId", e.itemId},
                                           {"cartType", e.cartType},
                                           {"transactionId", e.transactionId}});
}

}  // namespace engine
