/*
 * Plays a whole store inside the game: it loads the products, takes one purchase at a time, signs
 * its receipt and hands it to the listener. Most answers are queued with After and run from
 * Update, so nothing moves forward unless Update is called each frame. A purchase goes from
 * InitiatePurchase into pending_, then through Answer to Deliver. Receipts of non-consumables are
 * also written to a file, which RestoreTransactions checks and sends through the same Deliver.
 */
#include "engine/sdk/DesktopPurchaseSdk.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

constexpr const char* kOwnedFile = "test_store/owned.json";
constexpr const char* kKeyFile = "test_store/signing_key.pem";

std::string NewTransactionId(unsigned long long counter) {
    // The counter starts again at 1 with each store object, so the random part keeps ids of
    // different runs apart. Counter 7 gives "DTS.", sixteen hex digits, then ".7".
    static std::mt19937_64 rng{std::random_device{}()};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "DTS.%016llx.%llu", static_cast<unsigned long long>(rng()), counter);
    return buffer;
}

}  // namespace

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new reason has no name.
    return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "AppNotKnown";
}

DesktopPurchaseSdk::DesktopPurchaseSdk() = default;
DesktopPurchaseSdk::~DesktopPurchaseSdk() = default;

ReceiptSigner& DesktopPurchaseSdk::Signer() const {
    // Created when a receipt is first signed or checked. signer_ is mutable so that the const
    // methods MakeReceipt and ValidateReceipt can trigger this.
    if (!signer_) signer_ = std::make_unique<ReceiptSigner>(kKeyFile);
    return *signer_;
}

// Even a delay of 0 waits for Update, so the caller's own call has returned before the action
// runs.
void DesktopPurchaseSdk::After(float seconds, std::function<void()> action) { timers_.push_back({seconds, std::move(action)}); }

void DesktopPurchaseSdk::InitializeServices(const std::string&, std::function<void(bool, std::string)> done) {
    // A repeated call does not take an initialized service back to Initializing, but its callback
    // is still answered.
    if (servicesState_ == ServicesState::Uninitialized) servicesState_ = ServicesState::Initializing;
    After(0.f, [this, done = std::move(done)] {
        servicesState_ = ServicesState::Initialized;
        if (done) done(true, {});
    });
}

bool DesktopPurchaseSdk::LoadCatalogue(const std::vector<ProductDefinition>& definitions) {
    auto text = Resources::LoadText(settings_.cataloguePath);
    if (!text) {
        Log::Error("Test store catalogue missing: " + settings_.cataloguePath);
        return false;
    }
    // With exceptions turned off, broken text gives a discarded value. That is not an object, so
    // bad syntax and a wrong layout leave through the same check below.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("products") || !j["products"].is_array()) {
        Log::Error("Test store catalogue is not readable: " + settings_.cataloguePath);
        return false;
    }
    const std::string currency = j.value("currency", std::string("USD"));
    // Cleared only once the catalogue has proved readable. This also ends the life of pointers
    // that WithId gave out earlier.
    products_.clear();
    // Each definition yields a product, in the order asked for, even when the catalogue has no
    // entry for it. Such a product keeps the default price, title and availability of
    // StoreProduct.
    for (const ProductDefinition& def : definitions) {
        StoreProduct p;
        p.id = def.id;
        p.type = def.type;
        p.isoCurrencyCode = currency;
        for (const auto& entry : j["products"]) {
            if (!entry.is_object() || entry.value("id", std::string()) != def.id) continue;
            const auto price = entry.find("price");
            // A price of 0 is accepted; a missing one, -1 or the text "4.99" ends the search and
            // leaves the defaults. The first entry with the id decides, and later duplicates are
            // not looked at.
            if (price == entry.end() || !price->is_number() || !(price->get<double>() >= 0.0)) break;
            p.localizedPrice = price->get<double>();
            p.localizedTitle = entry.value("title", def.id);
            p.availableToPurchase = entry.value("available", true);
            break;
        }
        products_.push_back(std::move(p));
    }
    return true;
}

void DesktopPurchaseSdk::Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<StoreListener> listener) {
    // Replaced before the early return, so a repeated call still redirects later callbacks, though
    // it does not reload the products. After a failed start both flags are false and a new call
    // tries again.
    listener_ = listener;
    if (initialized_ || initializing_) return;
    initializing_ = true;
    const bool loaded = LoadCatalogue(products);
    After(settings_.startSeconds, [this, loaded] {
        initializing_ = false;
        auto l = listener_.lock();
        if (!loaded) {
            if (l) l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "the test store has no catalogue");
            return;
        }
        initialized_ = true;
        if (l) l->OnInitialized();
    });
}

const StoreProduct* DesktopPurchaseSdk::WithId(const std::string& id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const StoreProduct& p) { return p.id == id; });
    return it == products_.end() ? nullptr : &*it;
}

void DesktopPurchaseSdk::InitiatePurchase(const std::string& productId) {
    const StoreProduct* product = WithId(productId);
    // The failure is reported in a later Update, so the product is copied here rather than kept as
    // a pointer into products_. An unknown product is reported with its id alone.
    StoreProduct failed;
    if (product) failed = *product;
    else failed.id = productId;
    auto fail = [this, failed](PurchaseFailureReason reason) {
        After(0.f, [this, failed, reason] {
            if (auto l = listener_.lock()) l->OnPurchaseFailed(failed, reason);
        });
    };
    if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    if (pending_) return fail(PurchaseFailureReason::ExistingPurchasePending);
    // No timer is used here: the purchase stays until Answer is called, by the player's choice or
    // by Update.
    pending_ = PendingPurchase{*product, 0.f};
}

std::string DesktopPurchaseSdk::MakeReceipt(const StoreProduct& product, const std::string& transactionId) const {
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The signed part travels as text inside the payload, which is itself text inside the receipt.
    // ValidateReceipt can then check the very characters that were signed, without depending on
    // how JSON is written out again.
    const std::string json =
        nlohmann::json{{"productId", product.id}, {"transactionId", transactionId}, {"purchaseTime", now}}.dump();
    nlohmann::json payload = {{"json", json}, {"signature", Signer().Sign(json)}};
    return nlohmann::json{{"Store", kStoreName}, {"TransactionID", transactionId}, {"Payload", payload.dump()}}.dump();
}

bool DesktopPurchaseSdk::ValidateReceipt(const std::string& receipt) const {
    nlohmann::json r = nlohmann::json::parse(receipt, nullptr, false);
    if (!r.is_object() || r.value("Store", std::string()) != kStoreName) return false;
    auto payloadText = r.find("Payload");
    if (payloadText == r.end() || !payloadText->is_string()) return false;
    nlohmann::json payload = nlohmann::json::parse(payloadText->get<std::string>(), nullptr, false);
    if (!payload.is_object() || !payload.contains("json") || !payload.contains("signature") || !payload["json"].is_string() ||
        !payload["signature"].is_string())
        return false;
    const std::string json = payload["json"].get<std::string>();
    if (!Signer().Verify(json, payload["signature"].get<std::string>())) return false;
    // The signed part must name the same transaction as the envelope around it.
    nlohmann::json inner = nlohmann::json::parse(json, nullptr, false);
    // The two defaults differ on purpose: if both ids are missing, "" is compared with "?" and the
    // receipt is refused instead of matching.
    return inner.is_object() && inner.value("transactionId", std::string()) == r.value("TransactionID", std::string("?"));
}

void DesktopPurchaseSdk::Answer(bool buy) {
    if (!pending_) return;
    // Copied, and the slot emptied, before the listener is called. It may then start the next
    // purchase from its callback without getting ExistingPurchasePending.
    StoreProduct product = pending_->product;
    pending_.reset();
    if (!buy) {
        if (auto l = listener_.lock()) l->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
        return;
    }
    const std::string transactionId = NewTransactionId(nextTransaction_++);
    const std::string receipt = MakeReceipt(product, transactionId);
    // Stored before delivery, so a one-time purchase can still be restored if the listener is gone
    // by now.
    if (product.type == ProductType::NonConsumable) RememberOwned(receipt);
    Deliver(product, receipt, transactionId);
}

void DesktopPurchaseSdk::Deliver(const StoreProduct& product, const std::string& receipt, const std::string& transactionId) {
    auto l = listener_.lock();
    if (!l) return;
    PurchaseProcessingResult result = l->ProcessPurchase(PurchaseEventArgs{product, receipt, transactionId});
    if (result == PurchaseProcessingResult::Pending) awaitingConfirmation_.push_back(product.id);
}

// Removes every entry with this id, so one call settles several deliveries of the same product. An
// id that is not waiting changes nothing.
void DesktopPurchaseSdk::ConfirmPendingPurchase(const std::string& productId) { std::erase(awaitingConfirmation_, productId); }

void DesktopPurchaseSdk::RememberOwned(const std::string& receipt) {
    // The file is rewritten as a whole, so the earlier receipts are read first and the new one
    // goes last. With no file yet, the list starts empty.
    std::vector<std::string> owned = OwnedReceipts();
    owned.push_back(receipt);
    if (!Storage::WriteFileAtomic(kOwnedFile, nlohmann::json(owned).dump()))
        Log::Error("Test store could not keep a one-time purchase for restoring");
}

std::vector<std::string> DesktopPurchaseSdk::OwnedReceipts() const {
    std::string text;
    if (!Storage::ReadFile(kOwnedFile, text)) return {};
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

void DesktopPurchaseSdk::RestoreTransactions(std::function<void(bool, std::string)> done) {
    After(0.f, [this, done = std::move(done)] {
        if (!initialized_) {
            if (done) done(false, "the store has not started");
            return;
        }
        for (const std::string& receipt : OwnedReceipts()) {
            // This check must stay ahead of the parsing below, which takes the nested fields for
            // granted. A receipt that fails it is passed over and the rest are still restored.
            if (!ValidateReceipt(receipt)) continue;
            nlohmann::json r = nlohmann::json::parse(receipt, nullptr, false);
            nlohmann::json inner = nlohmann::json::parse(nlohmann::json::parse(r["Payload"].get<std::string>())["json"].get<std::string>());
            const StoreProduct* product = WithId(inner.value("productId", std::string()));
            // A receipt for a product that was not in the list given to Initialize is skipped.
            if (product) Deliver(*product, receipt, r.value("TransactionID", std::string()));
        }
        if (done) done(true, {});
    });
}

void DesktopPurchaseSdk::Update(float realDeltaTime) {
    if (pending_ && !settings_.interactive) {
        // With confirmSeconds at 0.5 and frames of 0.2 seconds, the purchase confirms itself in
        // the third frame.
        pending_->elapsed += realDeltaTime;
        if (pending_->elapsed >= settings_.confirmSeconds) Answer(true);
    }
    if (timers_.empty()) return;
    // Due actions are collected and their timers erased before any of them runs. An action may
    // call After, and growing timers_ during the loop would invalidate its references; a timer
    // added that way waits for the next Update.
    std::vector<std::function<void()>> due;
    for (auto& t : timers_) {
        t.remaining -= realDeltaTime;
        if (t.remaining <= 0.f) due.push_back(std::move(t.action));
    }
    std::erase_if(timers_, [](const Timer& t) { return t.remaining <= 0.f; });
    for (auto& action : due) action();
}

}  // namespace engine
