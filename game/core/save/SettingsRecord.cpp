/*
 * Maps the settings to named JSON members and back. ReadField assigns just the field it is given
 * the name of, so members may come in any order and an absent one keeps its current value.
 */
#include "game/core/save/SettingsRecord.h"

void SettingsRecord::Write(SaveWriter& out) const {
    out.Field("MusicOff", MusicOff);
    out.Field("SfxOff", SfxOff);
    out.Field("DoubleJoystick", DoubleJoystick);
    out.Field("LowerResolution", LowerResolution);
    out.Field("RotationSensitivity", RotationSensitivity);
}

bool SettingsRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name == "MusicOff") return in.ReadBool(MusicOff);
    if (name == "SfxOff") return in.ReadBool(SfxOff);
    if (name == "DoubleJoystick") return in.ReadBool(DoubleJoystick);
    if (name == "LowerResolution") return in.ReadBool(LowerResolution);
    if (name == "RotationSensitivity") return in.ReadFloat(RotationSensitivity);
    // An unknown name is not an error: its value is skipped.
    return in.SkipValue();
}
