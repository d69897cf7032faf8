#include "game/core/save/GymMachineRecord.h"

#include "game/core/save/SaveJson.h"

void GymMachineRecord::Write(Json& out) const {
    FurnitureRecord::Write(out);
    out["UsesCountToBroke"] = UsesCountToBroke;
    out["UsesCountToDirty"] = UsesCountToDirty;
}

bool GymMachineRecord::Read(const Json& in) {
    return FurnitureRecord::Read(in) && SaveJson::ReadInt(in, "UsesCountToBroke", UsesCountToBroke) &&
           SaveJson::ReadInt(in, "UsesCountToDirty", UsesCountToDirty);
}
