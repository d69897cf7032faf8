#include "game/core/save/WarehouseProductRecord.h"

#include "game/core/save/SaveJson.h"

void WarehouseProductRecord::Write(Json& out) const {
    out["ProductId"] = ProductId;
    out["ProductCount"] = ProductCount;
}

bool WarehouseProductRecord::Read(const Json& in) {
    return SaveJson::ReadInt(in, "ProductId", ProductId) && SaveJson::ReadInt(in, "ProductCount", ProductCount);
}
