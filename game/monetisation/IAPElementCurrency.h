#pragma once
#include "game/monetisation/IAPElementGeneral.h"

// A pack of premium currency or dollars, bought for money or paid after a rewarded video.
class IAPElementCurrency : public IAPElementGeneral {
    ENGINE_COMPONENT(IAPElementCurrency)
public:
    static void Reflect(engine::TypeBuilder<IAPElementCurrency>& t);

    ProductsConsumable ProductId = ProductsConsumable::PREMIUM_250;
    int CurrencyAmount = 10;
    bool HasPremiumCurrency = false;
    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::Text> videoLabel;

    void Init() override;
    ProductsConsumable GetProductConsumable() const override { return ProductId; }
    int GetAdditionalAmount() const override { return CurrencyAmount; }

protected:
    void OnTextsLoaded() override;
};
