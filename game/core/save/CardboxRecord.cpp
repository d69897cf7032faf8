/*
 * Turns a loose box into five named save fields and back, one field per call as the reader meets
 * its name.
 */
#include "game/core/save/CardboxRecord.h"

void CardboxRecord::Write(SaveWriter& out) const {
    out.Field("ProductType", static_cast<int>(ProductType));
    out.Field("ProductTypeId", ProductTypeId);
    out.Field("ProductsNumber", ProductsNumber);
    out.Field("Position", Position);
    out.Field("Rotation", Rotation);
}

bool CardboxRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "ProductType") {
        int type = 0;
        if (!in.ReadInt(type)) return false;
        // Checked before the cast, so a stored 2 fails the read instead of ending up in the enum.
        if (type != 0 && type != 1) return in.Fail("unknown product type");
        ProductType = static_cast<::ProductType>(type);
        return true;
    }
    if (name == "ProductTypeId") return in.ReadInt(ProductTypeId);
    if (name == "ProductsNumber") return in.ReadInt(ProductsNumber);
    if (name == "Position") return in.ReadVec3(Position);
    if (name == "Rotation") return in.ReadVec3(Rotation);
    // Skipping an unknown name lets a save with extra fields load.
    return in.SkipValue();
}
