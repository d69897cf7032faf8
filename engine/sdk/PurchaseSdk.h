#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// A product as the store knows it, with the price in the player's currency.
struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    std::string localizedTitle;
};

struct PurchaseEventArgs {
    StoreProduct product;
    std::string receipt;  // {"Store": ..., "TransactionID": ..., "Payload": ...}
    std::string transactionId;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseProcessingResult { Complete, Pending };
enum class ServicesState { Uninitialized, Initializing, Initialized };

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

// Receives the store's answers, always in the frame loop.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

// The in-app purchase service.
class PurchaseSdk {
public:
    virtual ~PurchaseSdk() = default;

    // The platform services every store needs first, started once with an environment name.
    virtual ServicesState GetServicesState() const = 0;
    virtual void InitializeServices(const std::string& environment, std::function<void(bool ok, std::string error)> done) = 0;

    virtual void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    // Null when the store does not know the id.
    virtual const StoreProduct* WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase whose processing answered Pending.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
    // True only for a receipt this store issued and signed, unchanged.
    virtual bool ValidateReceipt(const std::string& receipt) const = 0;
    // Delivers earlier non-consumable purchases again through ProcessPurchase; `done(ok, message)`.
    virtual void RestoreTransactions(std::function<void(bool ok, std::string message)> done) = 0;

    virtual void Update(float realDeltaTime) {}
};

}  // namespace engine
