#include "game/core/save/FuelDeliveryRecord.h"

#include "game/core/save/SaveJson.h"

void FuelDeliveryRecord::Write(Json& out) const {
    out["IncomingDeliveryOrderId"] = IncomingDeliveryOrderId;
    out["RemainTime"] = SaveJson::Float(RemainTime);
    out["TankerOnRoad"] = TankerOnRoad;
}

bool FuelDeliveryRecord::Read(const Json& in) {
    return SaveJson::ReadInt(in, "IncomingDeliveryOrderId", IncomingDeliveryOrderId) &&
           SaveJson::ReadFloat(in, "RemainTime", RemainTime) && SaveJson::ReadBool(in, "TankerOnRoad", TankerOnRoad);
}
