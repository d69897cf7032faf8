/*
 * Holds a product id and its count, both 0 until read or set, with a name list matching Write and
 * ReadField.
 */
#pragma once
#include <tuple>

#include "game/core/save/SaveRecord.h"

// One stock line in the warehouse.
class WarehouseProductRecord : public SaveRecord {
    SAVE_RECORD(WarehouseProductRecord)
public:
    int ProductId = 0;
    int ProductCount = 0;

    static constexpr auto Fields() {
        return std::tuple{Field("ProductId", &WarehouseProductRecord::ProductId), Field("ProductCount", &WarehouseProductRecord::ProductCount)};
    }
};
