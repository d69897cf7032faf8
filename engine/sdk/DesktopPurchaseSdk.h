#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/PurchaseSdk.h"
#include "engine/sdk/ReceiptSigner.h"

namespace engine {

// The purchase service on the desktop, behaving like a real store's test mode: products and their
// prices come from a catalogue file of the assets, a purchase waits for the player to confirm it
// in a dialog (the window program draws it; headless it confirms itself after `confirmSeconds`),
// and every receipt is signed with this installation's key, so the game can tell a receipt this
// store issued from a made-up one. Bought one-time products are kept in the data folder and
// delivered again by a restore.
class DesktopPurchaseSdk : public PurchaseSdk {
public:
    static constexpr const char* kStoreName = "DesktopTestStore";
    struct Settings {
        std::string cataloguePath = "Settings/test_store.json";
        float startSeconds = 0.2f;
        float confirmSeconds = 0.5f;
        bool interactive = false;  // the window program waits for the player's answer
    };
    struct PendingPurchase {
        StoreProduct product;
        float elapsed = 0.f;
    };

    DesktopPurchaseSdk();
    ~DesktopPurchaseSdk() override;

    Settings& GetSettings() { return settings_; }

    ServicesState GetServicesState() const override { return servicesState_; }
    void InitializeServices(const std::string& environment, std::function<void(bool ok, std::string error)> done) override;
    void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) override;
    bool IsInitialized() const override { return initialized_; }
    std::vector<StoreProduct> Products() const override { return products_; }
    const StoreProduct* WithId(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    bool ValidateReceipt(const std::string& receipt) const override;
    void RestoreTransactions(std::function<void(bool ok, std::string message)> done) override;
    void Update(float realDeltaTime) override;

    // The purchase waiting for the player's answer, if any.
    const PendingPurchase* Pending() const { return pending_ ? &*pending_ : nullptr; }
    void Answer(bool buy);
    // A receipt as this store writes it (tests use it to make forged ones from real ones).
    std::string MakeReceipt(const StoreProduct& product, const std::string& transactionId) const;

private:
    void After(float seconds, std::function<void()> action);
    void Deliver(const StoreProduct& product, const std::string& receipt, const std::string& transactionId);
    bool LoadCatalogue(const std::vector<ProductDefinition>& definitions);
    void RememberOwned(const std::string& receipt);
    std::vector<std::string> OwnedReceipts() const;
    ReceiptSigner& Signer() const;

    struct Timer {
        float remaining;
        std::function<void()> action;
    };
    Settings settings_;
    ServicesState servicesState_ = ServicesState::Uninitialized;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<StoreProduct> products_;
    std::weak_ptr<StoreListener> listener_;
    std::optional<PendingPurchase> pending_;
    std::vector<std::string> awaitingConfirmation_;
    std::vector<Timer> timers_;
    mutable std::unique_ptr<ReceiptSigner> signer_;
    unsigned long long nextTransaction_ = 1;
};

}  // namespace engine
