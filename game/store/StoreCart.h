#pragma once
#include <vector>

#include "game/core/save/CartEntry.h"

class GeneralProduct;

// The purchase cart of the computer shop: order lines in the order their items were first added.
class StoreCart {
public:
    std::vector<CartEntry> entries;

    // Adds `amount` boxes of the item (to its line when it already has one).
    void AddToCart(GeneralProduct* item, int amount);
    CartEntry* FindEntry(GeneralProduct* item);
    float GetPrice() const;       // the lines' box prices times their amounts
    int GetProductsCount() const; // boxes
    // Turns the lines into pending orders (after the cart total was paid).
    void ConfirmNewOrders();
};
