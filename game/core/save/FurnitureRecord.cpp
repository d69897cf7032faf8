#include "game/core/save/FurnitureRecord.h"

#include "game/core/save/SaveJson.h"

void FurnitureRecord::Write(Json& out) const {
    out["FurnitureIndex"] = FurnitureIndex;
    out["FurnitureTypeId"] = FurnitureTypeId;
    out["FurniturePosition"] = SaveJson::Vec3(FurniturePosition);
    out["FurnitureRotation"] = SaveJson::Vec3(FurnitureRotation);
}

bool FurnitureRecord::Read(const Json& in) {
    return SaveJson::ReadInt(in, "FurnitureIndex", FurnitureIndex) && SaveJson::ReadInt(in, "FurnitureTypeId", FurnitureTypeId) &&
           SaveJson::ReadVec3(in, "FurniturePosition", FurniturePosition) &&
           SaveJson::ReadVec3(in, "FurnitureRotation", FurnitureRotation);
}
