#pragma once
#include "game/core/save/SaveRecord.h"

// The pending fuel delivery.
class FuelDeliveryRecord : public SaveRecord {
    SAVE_RECORD(FuelDeliveryRecord)
public:
    int IncomingDeliveryOrderId = -1;  // -1: none
    float RemainTime = 0.f;            // seconds
    bool TankerOnRoad = false;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
