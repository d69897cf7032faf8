#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/monetisation/InAppsListener.h"
#include "game/monetisation/ProductsConsumable.h"
#include "game/monetisation/ProductsNonConsumable.h"

class Purchaser;

// The game's side of the purchase store: pays the grants through the game core and tells the
// bank's items when prices are known and when the ad removal was bought.
class IAPsManager : public Singleton<IAPsManager>, public InAppsListener {
    ENGINE_COMPONENT(IAPsManager)
public:
    static void Reflect(engine::TypeBuilder<IAPsManager>& t);

    engine::Ref<Purchaser> purchaser;
    engine::Event<> OnProductsInited;
    engine::Event<ProductsNonConsumable> OnNonConsumableBought;

    void Start() override;

    void BuyProduct(ProductsConsumable product);
    void BuyProduct(ProductsNonConsumable product);
    void RestorePurchases();

    void onPremiumMoneyAdded(int premium, int dollars) override;
    void onNonConsumablePurchased(ProductsNonConsumable product, int index, const std::string& ident) override;
    void onSubscriptionPurchased(int) override {}
    void onPurchaseFail(const std::string&) override {}
    void onInAppsInitialised() override;
    void onInAppInitializationFailed() override {}
    void onPurchasesRestored() override {}
    void onPurchasesRestoredFailed() override {}
};
