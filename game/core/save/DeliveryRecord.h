#pragma once
#include <tuple>

#include "game/core/save/SaveRecord.h"

// The shape of a pending station delivery, shared by the fuel and the cleaning-fluid records: the
// two are saved under their own type names but hold the same three fields.
class DeliveryRecord : public SaveRecord {
public:
    int IncomingDeliveryOrderId = -1;  // -1: none
    float RemainTime = 0.f;            // seconds
    bool TankerOnRoad = false;

    static constexpr auto Fields() {
        return std::tuple{Field("IncomingDeliveryOrderId", &DeliveryRecord::IncomingDeliveryOrderId),
                          Field("RemainTime", &DeliveryRecord::RemainTime), Field("TankerOnRoad", &DeliveryRecord::TankerOnRoad)};
    }
};
