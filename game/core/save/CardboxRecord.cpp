#include "game/core/save/CardboxRecord.h"

#include "game/core/save/SaveJson.h"

void CardboxRecord::Write(Json& out) const {
    out["ProductType"] = static_cast<int>(ProductType);
    out["ProductTypeId"] = ProductTypeId;
    out["ProductsNumber"] = ProductsNumber;
    out["Position"] = SaveJson::Vec3(Position);
    out["Rotation"] = SaveJson::Vec3(Rotation);
}

bool CardboxRecord::Read(const Json& in) {
    int type = static_cast<int>(ProductType);
    if (!SaveJson::ReadInt(in, "ProductType", type)) return false;
    if (type != 0 && type != 1) return false;
    ProductType = static_cast<::ProductType>(type);
    return SaveJson::ReadInt(in, "ProductTypeId", ProductTypeId) && SaveJson::ReadInt(in, "ProductsNumber", ProductsNumber) &&
           SaveJson::ReadVec3(in, "Position", Position) && SaveJson::ReadVec3(in, "Rotation", Rotation);
}
