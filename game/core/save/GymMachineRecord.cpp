/*
 * Writes the furniture fields first and the two use counts after them; reading tries the counts
 * first and leaves other names to the base.
 */
#include "game/core/save/GymMachineRecord.h"

void GymMachineRecord::Write(SaveWriter& out) const {
    FurnitureRecord::Write(out);
    out.Field("UsesCountToBroke", UsesCountToBroke);
    out.Field("UsesCountToDirty", UsesCountToDirty);
}

bool GymMachineRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "UsesCountToBroke") return in.ReadInt(UsesCountToBroke);
    if (name == "UsesCountToDirty") return in.ReadInt(UsesCountToDirty);
    return FurnitureRecord::ReadField(name, in);
}
