#pragma once
#include "game/core/save/SaveRecord.h"

// One stock line in the warehouse.
class WarehouseProductRecord : public SaveRecord {
    SAVE_RECORD(WarehouseProductRecord)
public:
    int ProductId = 0;
    int ProductCount = 0;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
