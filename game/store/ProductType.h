#pragma once

// What a catalogue item is: goods for the shelves or a piece of furniture.
enum class ProductType {
    StoreProduct = 0,
    Furniture = 1,
};
