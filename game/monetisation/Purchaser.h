#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/sdk/PurchaseSdk.h"
#include "game/monetisation/ProductsConsumable.h"
#include "game/monetisation/ProductsNonConsumable.h"

class InAppsListener;

// The adapter to the platform's purchase service: starts it, registers the catalogue, keeps the
// prices, starts purchases and turns every completed, verified purchase into a grant.
class Purchaser : public engine::Behaviour {
    ENGINE_COMPONENT(Purchaser)
public:
    static constexpr const char* kIdPrefix = "com.Vqe.kelvarnworks.";
    static inline const std::vector<std::string> productsConsumableIdentifiers = {
        "com.Vqe.kelvarnworks.premium_250",  "com.Vqe.kelvarnworks.premium_600",   "com.Vqe.kelvarnworks.premium_1000",
        "com.Vqe.kelvarnworks.dollars_1000", "com.Vqe.kelvarnworks.dollars_5000",  "com.Vqe.kelvarnworks.dollars_10000",
        "com.Vqe.kelvarnworks.dollars_100000"};
    static inline const std::vector<std::string> productsNonConsumableIdentifiers = {"com.Vqe.kelvarnworks.removeads"};
    static inline const std::vector<std::string> productsSubscriptionsIdentifiers = {};
    static constexpr std::array<int, 7> diamondsVals = {250, 600, 1000, 0, 0, 0, 0};
    static constexpr std::array<int, 7> moneyVals = {0, 0, 0, 1000, 5000, 10000, 100000};

    InAppsListener* inAppsListener = nullptr;
    std::map<std::string, std::string> idToPriceMap;

    void OnDestroy() override;

    void Init(InAppsListener* listener);
    bool IsInitialized() const;
    bool BuyConsumable(int index);
    bool BuyNonConsumable(int index);
    bool BuyProductID(const std::string& id);
    void RestorePurchases();
    std::string getProductPrice(ProductsConsumable product) const;
    std::optional<std::string> getProductPrice(ProductsNonConsumable product) const;

    // The service's answers.
    void OnInitialized();
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message);
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& purchase);
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason);

    // The service has started (shared by every purchaser of the run, as the store's controller is).
    static inline bool m_StoreController = false;
    static void ResetStatics() { m_StoreController = false; }

private:
    engine::Routine InitRoutine(InAppsListener* listener);
    void InitializePurchasing();
    void OnProcessPurchase(const engine::PurchaseEventArgs& purchase);
    std::shared_ptr<engine::StoreListener> storeListener_;
    // Transactions already granted in this run: a store that reports one twice pays once.
    std::set<std::string> granted_;
};
