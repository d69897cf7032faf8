/*
 * Answers the bank list as a non-consumable item, so its price is looked up under ProductId, and
 * hides the item once the save or a purchase event shows it is owned.
 */
#pragma once
#include "game/monetisation/IAPElementGeneral.h"

// A one-time purchase (the ad removal): hidden once bought, for good.
class IAPElementNonConsumable : public IAPElementGeneral {
    ENGINE_COMPONENT(IAPElementNonConsumable)
public:
    static void Reflect(engine::TypeBuilder<IAPElementNonConsumable>& t);

    ProductsNonConsumable ProductId = ProductsNonConsumable::REMOVE_ADS;

    void Awake() override;
    bool IsConsumable() const override { return false; }
    ProductsNonConsumable GetProductNonConsumable() const override { return ProductId; }

    virtual void OnDataLoaded();
    virtual bool ProductWasBought() const;
    void ProductBought(ProductsNonConsumable product);
};
