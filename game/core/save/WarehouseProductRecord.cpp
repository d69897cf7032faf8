/*
 * Writes a stock line as two integer members and reads them back by name, skipping the value of an
 * unknown one.
 */
#include "game/core/save/WarehouseProductRecord.h"

void WarehouseProductRecord::Write(SaveWriter& out) const {
    out.Field("ProductId", ProductId);
    out.Field("ProductCount", ProductCount);
}

bool WarehouseProductRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "ProductId") return in.ReadInt(ProductId);
    if (name == "ProductCount") return in.ReadInt(ProductCount);
    return in.SkipValue();
}
