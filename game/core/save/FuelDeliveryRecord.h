#pragma once
#include "game/core/save/DeliveryRecord.h"

// The pending fuel delivery.
class FuelDeliveryRecord : public DeliveryRecord {
    SAVE_RECORD(FuelDeliveryRecord)
};
