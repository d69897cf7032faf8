#pragma once
#include "game/core/save/DeliveryRecord.h"

// The pending cleaning-fluid delivery.
class CleaningFluidDeliveryRecord : public DeliveryRecord {
    SAVE_RECORD(CleaningFluidDeliveryRecord)
};
