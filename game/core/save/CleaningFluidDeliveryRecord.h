#pragma once
#include "game/core/save/SaveRecord.h"

// The pending cleaning-fluid delivery.
class CleaningFluidDeliveryRecord : public SaveRecord {
    SAVE_RECORD(CleaningFluidDeliveryRecord)
public:
    int IncomingDeliveryOrderId = -1;  // -1: none
    float RemainTime = 0.f;            // seconds
    bool TankerOnRoad = false;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
