#pragma once
#include <vector>

#include "game/core/save/CartEntry.h"

class GeneralProduct;

// The shop's purchase cart: order lines in the order their items were first added. The product
// manager holds it and pays for it; a paid cart becomes pending stock orders.
class StoreCart {
public:
    std::vector<CartEntry> entries;

    // Adds boxes of an item: to its line when it has one, else as a new line.
    void AddToCart(GeneralProduct* item, int amount);
    CartEntry* FindEntry(GeneralProduct* item);
    float GetPrice() const;
    // Boxes in the cart.
    int GetProductsCount() const;
    // Hands the lines over as pending orders (called once the cart total was paid).
    void ConfirmNewOrders();
};
