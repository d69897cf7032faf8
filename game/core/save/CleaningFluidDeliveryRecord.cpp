/*
 * Stores the delivery's order id, remaining time and tanker flag; the reads are chained, so the
 * first one that fails stops the rest and fails the record.
 */
#include "game/core/save/CleaningFluidDeliveryRecord.h"

#include "game/core/save/SaveJson.h"

void CleaningFluidDeliveryRecord::Write(Json& out) const {
    out["IncomingDeliveryOrderId"] = IncomingDeliveryOrderId;
    out["RemainTime"] = SaveJson::Float(RemainTime);
    out["TankerOnRoad"] = TankerOnRoad;
}

bool CleaningFluidDeliveryRecord::Read(const Json& in) {
    return SaveJson::ReadInt(in, "IncomingDeliveryOrderId", IncomingDeliveryOrderId) &&
           SaveJson::ReadFloat(in, "RemainTime", RemainTime) && SaveJson::ReadBool(in, "TankerOnRoad", TankerOnRoad);
}
