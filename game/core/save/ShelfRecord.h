#pragma once
#include <tuple>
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

        static constexpr auto Fields() {
            return std::tuple{Field("productDataId", &ShelfProduct::productDataId), Field("productCount", &ShelfProduct::productCount),
                              Field("shelfIndex", &ShelfProduct::shelfIndex)};
        }
    };

    std::vector<ShelfProduct> Products;

    static constexpr auto Fields() {
        return std::tuple_cat(FurnitureRecord::Fields(), std::tuple{Field("Products", &ShelfRecord::Products)});
    }
};
