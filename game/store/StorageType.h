#pragma once

// The kind of furniture that holds a product.
enum class StorageType {
    Shelf = 0,
    Fridge = 1,
    Freezer = 2,
    None = 3,
    TiresAndRimsRack = 4,
};
