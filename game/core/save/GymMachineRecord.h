#pragma once
#include <tuple>

#include "game/core/save/FurnitureRecord.h"

// A gym machine: its furniture record and how many uses it has left before it breaks or gets dirty.
class GymMachineRecord : public FurnitureRecord {
    SAVE_RECORD(GymMachineRecord)
public:
    int UsesCountToBroke = 14;
    int UsesCountToDirty = 7;

    static constexpr auto Fields() {
        return std::tuple_cat(FurnitureRecord::Fields(), std::tuple{Field("UsesCountToBroke", &GymMachineRecord::UsesCountToBroke),
                                                                    Field("UsesCountToDirty", &GymMachineRecord::UsesCountToDirty)});
    }
};
