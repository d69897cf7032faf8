/*
 * The callbacks Purchaser reports through. It keeps a plain pointer to the listener, so the
 * implementing object must live as long as the purchaser may call it.
 */
#pragma once
#include <string>

#include "game/monetisation/ProductsNonConsumable.h"

// What the purchase store tells the game.
class InAppsListener {
public:
    virtual ~InAppsListener() = default;
    // Either amount may be 0, meaning nothing of that currency to pay.
    virtual void onPremiumMoneyAdded(int premium, int dollars) = 0;
    virtual void onNonConsumablePurchased(ProductsNonConsumable product, int index, const std::string& ident) = 0;
    virtual void onSubscriptionPurchased(int product) = 0;
    virtual void onPurchaseFail(const std::string& message) = 0;
    virtual void onInAppsInitialised() = 0;
    virtual void onInAppInitializationFailed() = 0;
    virtual void onPurchasesRestored() = 0;
    virtual void onPurchasesRestoredFailed() = 0;
};
