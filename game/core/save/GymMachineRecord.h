#pragma once
#include "game/core/save/FurnitureRecord.h"

// A gym machine: its furniture record and how many uses it has left before it breaks or gets dirty.
class GymMachineRecord : public FurnitureRecord {
    SAVE_RECORD(GymMachineRecord)
public:
    int UsesCountToBroke = 14;
    int UsesCountToDirty = 7;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
