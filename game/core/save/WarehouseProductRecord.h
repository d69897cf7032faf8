#pragma once
#include "game/core/save/SaveRecord.h"

// One stock line in the warehouse.
class WarehouseProductRecord : public SaveRecord {
    SAVE_RECORD(WarehouseProductRecord)
public:
    int ProductId = 0;
    int ProductCount = 0;

    void Write(Json& out) const override;
    bool Read(const Json& in) override;
};
