#pragma once
#include <memory>
#include <string>

namespace engine {

struct PurchaseTransaction {
    std::string productId;
    std::string currencyCode;
    int quantity = 1;
    double unitPrice = 0.0;
    std::string transactionId;
    std::string receipt;
    std::string signature;
};

// One instance of the install-attribution service, chosen by the app's key. Nothing is reported
// unless the player opted in.
class AttributionInstance {
public:
    virtual ~AttributionInstance() = default;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    virtual bool IsOptedIn() const = 0;
    // Leaves one device parameter out of every report (e.g. "imei").
    virtual void OptOutParameter(const std::string& name) = 0;
    virtual void SetAppStore(const std::string& store) = 0;
    virtual void Connect() = 0;
    virtual void TrackPurchase(const PurchaseTransaction& transaction) = 0;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // The same key gives the same instance.
    virtual std::shared_ptr<AttributionInstance> GetInstance(const std::string& key) = 0;
};

}  // namespace engine
