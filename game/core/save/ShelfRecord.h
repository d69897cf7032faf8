#pragma once
#include <vector>

#include "game/core/save/FurnitureRecord.h"

// A shelf unit: its furniture record and what stands on each of its shelves.
class ShelfRecord : public FurnitureRecord {
    SAVE_RECORD(ShelfRecord)
public:
    struct ShelfProduct {
        int productDataId = 0;
        int productCount = 0;
        int shelfIndex = 0;  // the shelf within the unit, from 0
        friend bool operator==(const ShelfProduct&, const ShelfProduct&) = default;
    };

    std::vector<ShelfProduct> Products;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
