#pragma once

// The one-time purchases.
enum class ProductsNonConsumable {
    REMOVE_ADS = 0,
};

const char* ProductsNonConsumableName(ProductsNonConsumable product);
