/*
 * Hands out one attribution instance per key and writes what an opted-in instance reports to the
 * services event log. Calls made while opted out are dropped and not replayed after a later OptIn.
 */
#include "engine/sdk/DesktopAttributionSdk.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/sdk/ServicesEventLog.h"

namespace engine {
namespace {

class DesktopAttributionInstance : public AttributionInstance {
public:
    void OptIn() override { optedIn_ = true; }
    void OptOut() override { optedIn_ = false; }
    bool IsOptedIn() const override { return optedIn_; }
    void OptOutParameter(const std::string& name) override { leftOut_.insert(name); }
    void SetAppStore(const std::string& store) override { store_ = store; }
    void Connect() override {
        // The store and the left-out names are read at this moment, so SetAppStore and
        // OptOutParameter must come before Connect to show in its entry.
        if (!optedIn_) return;
        nlohmann::json e = {{"kind", "connect"}, {"appStore", store_}};
        e["leftOut"] = leftOut_;
        ServicesEventLog::Append("attribution", std::move(e));
    }
    void TrackPurchase(const PurchaseTransaction& t) override {
        if (!optedIn_) return;
        ServicesEventLog::Append("attribution", {{"kind", "purchase"},
                                                 {"productId", t.productId},
                                                 {"currency", t.currencyCode},
                                                 {"quantity", t.quantity},
                                                 {"unitPrice", t.unitPrice},
                                                 {"transactionId", t.transactionId}});
    }

private:
    // Opted out until told otherwise: nothing is reported before the consent is known.
    bool optedIn_ = false;
    std::string store_;
    std::set<std::string> leftOut_;
};

}  // namespace

std::shared_ptr<AttributionInstance> DesktopAttributionSdk::GetInstance(const std::string& key) {
    // An unknown key gets an empty slot, filled through the reference below. A repeated key
    // returns the same instance, so its consent and settings carry over.
    auto& slot = instances_[key];
    if (!slot) slot = std::make_shared<DesktopAttributionInstance>();
    return slot;
}

}  // namespace engine
