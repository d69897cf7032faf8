/*
 * Writes a furniture piece as four named fields and fills them again by name, in whatever order
 * the save holds them.
 */
#include "game/core/save/FurnitureRecord.h"

void FurnitureRecord::Write(SaveWriter& out) const {
    out.Field("FurnitureIndex", FurnitureIndex);
    out.Field("FurnitureTypeId", FurnitureTypeId);
    out.Field("FurniturePosition", FurniturePosition);
    out.Field("FurnitureRotation", FurnitureRotation);
}

bool FurnitureRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "FurnitureIndex") return in.ReadInt(FurnitureIndex);
    if (name == "FurnitureTypeId") return in.ReadInt(FurnitureTypeId);
    if (name == "FurniturePosition") return in.ReadVec3(FurniturePosition);
    if (name == "FurnitureRotation") return in.ReadVec3(FurnitureRotation);
    // The value must still be consumed, or the reader would stand in front of it when the next
    // name is asked for.
    return in.SkipValue();
}
