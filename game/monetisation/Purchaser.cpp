/*
 * Carries a purchase from start-up to payout. Init waits for the platform services, then registers
 * the product ids with a Bridge that passes the store's answers back; OnInitialized stores the
 * price texts and tells the listener. A buy call turns a catalogue index into an id and starts the
 * store's flow, whose result returns through ProcessPurchase or OnPurchaseFailed. ProcessPurchase
 * checks the receipt, drops repeats, reports analytics and pays through the listener. The id and
 * amount tables are joined by index, so their order must change together with the enums.
 */
#include "game/monetisation/Purchaser.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/ServicesSystem.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/InAppsListener.h"

ENGINE_REGISTER_COMPONENT(Purchaser);

namespace {

engine::PurchaseSdk& Store() { return engine::ServicesSystem::Current().Purchases(); }

// Hands the service's answers to the purchaser while it lives.
class Bridge : public engine::StoreListener {
public:
    explicit Bridge(Purchaser* owner) : owner_(owner) {}
    void OnInitialized() override {
        if (owner_) owner_->OnInitialized();
    }
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override {
        if (owner_) owner_->OnInitializeFailed(reason, message);
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& purchase) override {
        // Nobody to grant it to: leave it pending, so the store delivers it again next time.
        return owner_ ? owner_->ProcessPurchase(purchase) : engine::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason) override {
        if (owner_) owner_->OnPurchaseFailed(product, reason);
    }

private:
    // A Ref, not a raw pointer: the service may still hold the Bridge after the purchaser is
    // destroyed, and the null checks above depend on noticing that.
    engine::Ref<Purchaser> owner_;
};

// Whole cents, rounded: 0.29 dollars is 29 cents, not the 28 that truncating its binary value gives.
std::optional<int> Cents(double price) {
    // NaN, infinity, a negative price or one too big for int gives nullopt: 30,000,000 would be
    // 3,000,000,000 cents, above the limit of 2,147,483,647. The test must come before the cast,
    // which has no defined result out of range. A price of 0 is valid and gives 0.
    if (!std::isfinite(price) || price < 0.0 || price * 100.0 > static_cast<double>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(std::llround(price * 100.0));
}

}  // namespace

void Purchaser::OnDestroy() { storeListener_.reset(); }

void Purchaser::Init(InAppsListener* listener) { StartCoroutine(InitRoutine(listener)); }

engine::Routine Purchaser::InitRoutine(InAppsListener* listener) {
    engine::Log::Info("Purchaser Init");
    if (Store().GetServicesState() == engine::ServicesState::Uninitialized) {
        engine::Log::Info("Starting the platform services");
        // Shared, because the callback may run after this routine's frame is gone, when references
        // to its locals would dangle.
        auto finished = std::make_shared<bool>(false);
        auto error = std::make_shared<std::string>();
        Store().InitializeServices("production", [finished, error](bool ok, std::string message) {
            if (!ok) *error = message.empty() ? std::string("the platform services did not start") : message;
            *finished = true;
        });
        auto done = [finished] { return *finished; };
        co_await engine::WaitUntil{done};
        // A failed start is logged, and the routine still goes on to the store.
        if (!error->empty()) engine::Log::Error(fmt::format("Captured exception while IAP initialization: {0}", *error));
        else engine::Log::Info("Platform services started");
    }
    engine::Log::Info("Initiating IAPS");
    // Set before InitializePurchasing, so an answer that comes at once finds its listener.
    inAppsListener = listener;
    if (!m_StoreController) InitializePurchasing();
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    std::vector<engine::ProductDefinition> products;
    for (const std::string& id : productsConsumableIdentifiers) products.push_back({id, engine::ProductType::Consumable});
    for (const std::string& id : productsNonConsumableIdentifiers) products.push_back({id, engine::ProductType::NonConsumable});
    engine::Log::Info("Initiating purchases");
    if (!storeListener_) storeListener_ = std::make_shared<Bridge>(this);
    Store().Initialize(products, storeListener_);
}

// Both must hold: the static flag shows that OnInitialized has run, the second call that the
// service itself reports being up.
bool Purchaser::IsInitialized() const { return m_StoreController && Store().IsInitialized(); }

void Purchaser::OnInitialized() {
    engine::Log::Info("OnInitialized: PASS");
    m_StoreController = true;
    idToPriceMap.clear();
    for (const engine::StoreProduct& p : Store().Products()) {
        if (!p.availableToPurchase) continue;
        // Two decimals and the currency code: 4.99 in USD reads "4.99 USD" where the culture
        // writes a decimal point. Products skipped above get no entry, and getProductPrice then
        // reports no price.
        idToPriceMap[p.id] = engine::NumberFormat::Format(p.localizedPrice, "F2", engine::Culture::Current()) + " " + p.isoCurrencyCode;
    }
    // Comes last, because the bank's list reads the prices from idToPriceMap as soon as it hears
    // of this.
    if (inAppsListener) inAppsListener->onInAppsInitialised();
}

void Purchaser::OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) {
    if (!message.empty()) engine::Log::Error("IAP purchaser initialization failed " + message);
    else engine::Log::Error(std::string("IAP purchaser initialization failed 2 ") + engine::ToString(reason));
    if (inAppsListener) inAppsListener->onInAppInitializationFailed();
}

// True means the purchase flow was started, not that anything was paid. The index is the enum
// value: 3 picks dollars_1000, while 7 is past the seven ids and gives false.
bool Purchaser::BuyConsumable(int index) {
    if (index < 0 || index >= static_cast<int>(productsConsumableIdentifiers.size())) return false;
    return BuyProductID(productsConsumableIdentifiers[static_cast<std::size_t>(index)]);
}

bool Purchaser::BuyNonConsumable(int index) {
    if (index < 0 || index >= static_cast<int>(productsNonConsumableIdentifiers.size())) return false;
    return BuyProductID(productsNonConsumableIdentifiers[static_cast<std::size_t>(index)]);
}

bool Purchaser::BuyProductID(const std::string& id) {
    if (!IsInitialized()) {
        engine::Log::Info("BuyProductID FAIL. Not initialized.");
        return false;
    }
    const engine::StoreProduct* product = Store().WithId(id);
    if (product && product->availableToPurchase) {
        engine::Log::Info(fmt::format("Purchasing product asychronously: '{0}'", id));
        Store().InitiatePurchase(id);
        return true;
    }
    engine::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return false;
}

engine::PurchaseProcessingResult Purchaser::ProcessPurchase(const engine::PurchaseEventArgs& purchase) {
    const std::string& id = purchase.product.id;
    engine::Log::Info(fmt::format("Processing purchase of product: {} {}", id, engine::Time::time));
    // Only a receipt the store signed pays out: a made-up purchase report grants nothing.
    if (!Store().ValidateReceipt(purchase.receipt)) {
        engine::Log::Error("Purchase receipt did not verify, nothing granted: " + id);
        // Complete closes the purchase; Pending would have the store deliver the same bad receipt
        // again.
        return engine::PurchaseProcessingResult::Complete;
    }
    // A pack reported twice pays once; a one-time purchase may come back (a restore) and is
    // granted again, which changes nothing.
    const bool consumable = purchase.product.type == engine::ProductType::Consumable;
    // insert().second is false when the id is already in the set, so checking and recording are
    // one step. It stands after the receipt check, so a rejected receipt does not use up its
    // transaction id. An empty id cannot tell two purchases apart and skips the test.
    if (consumable && !purchase.transactionId.empty() && !granted_.insert(purchase.transactionId).second) {
        engine::Log::Info("Purchase already granted: " + purchase.transactionId);
        return engine::PurchaseProcessingResult::Complete;
    }
    AnalyticsManager::ReportPurchase(id);
    // An unreadable price costs the revenue event but not the grant, which follows either way.
    if (std::optional<int> cents = Cents(purchase.product.localizedPrice)) {
        engine::ServicesSystem::Current().Analytics().AddBusinessEvent(
            {purchase.product.isoCurrencyCode, *cents, "currency", id, "premium_shop", purchase.receipt, purchase.transactionId});
    } else {
        engine::Log::Error("Purchase price unreadable, no revenue reported: " + id);
    }
    for (std::size_t i = 0; i < productsConsumableIdentifiers.size(); ++i) {
        if (productsConsumableIdentifiers[i] != id) continue;
        // The position gives the amounts: dollars_10000 sits at 5, so it pays diamondsVals[5] = 0
        // and moneyVals[5] = 10000.
        if (inAppsListener) inAppsListener->onPremiumMoneyAdded(diamondsVals[i], moneyVals[i]);
    }
    for (std::size_t j = 0; j < productsNonConsumableIdentifiers.size(); ++j) {
        if (productsNonConsumableIdentifiers[j] != id) continue;
        if (inAppsListener)
            inAppsListener->onNonConsumablePurchased(static_cast<ProductsNonConsumable>(j), static_cast<int>(j), "");
    }
    OnProcessPurchase(purchase);
    return engine::PurchaseProcessingResult::Complete;
}

void Purchaser::OnProcessPurchase(const engine::PurchaseEventArgs& purchase) {
    const double unitPrice = purchase.product.localizedPrice;
    // With exceptions switched off, bad text parses to a discarded value, which is not an object,
    // so the next check ends the method.
    nlohmann::json receipt = nlohmann::json::parse(purchase.receipt, nullptr, false);
    if (!receipt.is_object()) return;
    if (receipt.value("Store", std::string()) != "GooglePlay") return;
    auto payloadText = receipt.find("Payload");
    if (payloadText == receipt.end() || !payloadText->is_string()) return;
    // Payload is JSON kept inside a string, hence the second parse. Its json and signature texts
    // are passed on as they are, or as empty strings when absent.
    nlohmann::json payload = nlohmann::json::parse(payloadText->get<std::string>(), nullptr, false);
    if (!payload.is_object()) return;
    AnalyticsManager::CompletedAndroidPurchase(purchase.product.id, purchase.product.isoCurrencyCode, 1, unitPrice,
                                               payload.value("json", std::string()), payload.value("signature", std::string()));
}

void Purchaser::OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason) {
    const std::string message =
        fmt::format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}", product.id, engine::ToString(reason));
    engine::Log::Info(message);
    if (inAppsListener) inAppsListener->onPurchaseFail(message);
}

// Restoring runs on Apple platforms; elsewhere the listener is told at once that it failed.
// Nothing is granted here: a purchase that comes back is paid in ProcessPurchase.
void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const engine::RuntimePlatform platform = engine::Platform::Current();
    if (!engine::Platform::IsApplePlatform(platform)) {
        engine::Log::Info(std::string("RestorePurchases FAIL. Not supported on this platform. Current = ") + engine::Platform::Name(platform));
        if (inAppsListener) inAppsListener->onPurchasesRestoredFailed();
        return;
    }
    engine::Log::Info("RestorePurchases started ...");
    engine::Ref<Purchaser> self(this);
    Store().RestoreTransactions([self](bool result, std::string message) {
        engine::Log::Info(fmt::format("RestorePurchases continuing: {} {}. If no further messages, no purchases available to restore.",
                                      result ? "True" : "False", message));
        if (self && self->inAppsListener) self->inAppsListener->onPurchasesRestored();
    });
}

// Empty text covers both an index outside the catalogue and a product with no stored price. A
// negative enum value turns into a huge size_t, so one comparison catches both ends.
std::string Purchaser::getProductPrice(ProductsConsumable product) const {
    const auto index = static_cast<std::size_t>(product);
    if (index >= productsConsumableIdentifiers.size()) return {};
    auto it = idToPriceMap.find(productsConsumableIdentifiers[index]);
    return it == idToPriceMap.end() ? std::string() : it->second;
}

std::optional<std::string> Purchaser::getProductPrice(ProductsNonConsumable product) const {
    const auto index = static_cast<std::size_t>(product);
    if (index >= productsNonConsumableIdentifiers.size()) return std::nullopt;
    auto it = idToPriceMap.find(productsNonConsumableIdentifiers[index]);
    if (it == idToPriceMap.end()) return std::nullopt;
    return it->second;
}
