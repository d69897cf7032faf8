/*
 * Stands between the game and the purchaser. Buy and restore calls go down with the enum value as
 * catalogue index; the answers come back through the listener methods, which pay currency through
 * GameManager, record the ad removal in the save and raise the events the bank listens to. A buy
 * call pays nothing itself.
 */
#include "game/monetisation/IAPsManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/Purchaser.h"

ENGINE_REGISTER_COMPONENT(IAPsManager);

const char* ProductsConsumableName(ProductsConsumable product) {
    switch (product) {
        case ProductsConsumable::PREMIUM_250: return "PREMIUM_250";
        case ProductsConsumable::PREMUM_600: return "PREMUM_600";
        case ProductsConsumable::PREMIUM_1000: return "PREMIUM_1000";
        case ProductsConsumable::DOLLARS_100: return "DOLLARS_100";
        case ProductsConsumable::DOLLARS_500: return "DOLLARS_500";
        case ProductsConsumable::DOLLARS_1000: return "DOLLARS_1000";
        case ProductsConsumable::DOLLARS_10000: return "DOLLARS_10000";
    }
    // Reached by a value outside the enum, such as one cast from an int; the log text stays
    // non-null.
    return "PREMIUM_250";
}

const char* ProductsNonConsumableName(ProductsNonConsumable) { return "REMOVE_ADS"; }

void IAPsManager::Reflect(engine::TypeBuilder<IAPsManager>& t) { t.Field("Purchaser", &IAPsManager::purchaser); }

void IAPsManager::Start() {
    // A duplicate of the singleton stops here, so it does not start the store a second time.
    if (!IsInstance()) return;
    if (purchaser) purchaser->Init(this);
}

void IAPsManager::BuyProduct(ProductsConsumable product) {
    engine::Log::Info(std::string("Buy: ") + ProductsConsumableName(product));
    if (purchaser) purchaser->BuyConsumable(static_cast<int>(product));
}

void IAPsManager::BuyProduct(ProductsNonConsumable product) {
    engine::Log::Info(std::string("Buy: ") + ProductsNonConsumableName(product));
    if (purchaser) purchaser->BuyNonConsumable(static_cast<int>(product));
}

void IAPsManager::RestorePurchases() {
    if (purchaser) purchaser->RestorePurchases();
}

void IAPsManager::onPremiumMoneyAdded(int premium, int dollars) {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    // A pack has one zero amount: dollars_1000 arrives as premium 0, dollars 1000, so just the
    // dollars grow.
    if (dollars > 0) game->IncreaseDollars(static_cast<float>(dollars));
    if (premium > 0) game->IncreasePremium(premium);
}

void IAPsManager::onNonConsumablePurchased(ProductsNonConsumable product, int, const std::string&) {
    if (product == ProductsNonConsumable::REMOVE_ADS) {
        // Done before the event, so a subscriber that reads the save finds SetNoAds already
        // called.
        if (DataSaver* saver = DataSaver::Instance) saver->SetNoAds();
    }
    OnNonConsumableBought.Invoke(product);
}

void IAPsManager::onInAppsInitialised() { OnProductsInited.Invoke(); }
