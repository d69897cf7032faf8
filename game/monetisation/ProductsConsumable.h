#pragma once

// The packs of currency sold for real money, by their place in the store's catalogue. The names
// do not match the amounts: the catalogue's ids and amount tables decide what is sold.
enum class ProductsConsumable {
    PREMIUM_250 = 0,
    PREMUM_600 = 1,
    PREMIUM_1000 = 2,
    DOLLARS_100 = 3,
    DOLLARS_500 = 4,
    DOLLARS_1000 = 5,
    DOLLARS_10000 = 6,
};

const char* ProductsConsumableName(ProductsConsumable product);
