/*
 * Writes the delivery fields under fixed names and reads them back one name at a time; an unknown
 * name has its value skipped so that reading can go on.
 */
#include "game/core/save/FuelDeliveryRecord.h"

void FuelDeliveryRecord::Write(SaveWriter& out) const {
    out.Field("IncomingDeliveryOrderId", IncomingDeliveryOrderId);
    out.Field("RemainTime", RemainTime);
    out.Field("TankerOnRoad", TankerOnRoad);
}

bool FuelDeliveryRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "IncomingDeliveryOrderId") return in.ReadInt(IncomingDeliveryOrderId);
    if (name == "RemainTime") return in.ReadFloat(RemainTime);
    if (name == "TankerOnRoad") return in.ReadBool(TankerOnRoad);
    return in.SkipValue();
}
