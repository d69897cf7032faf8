#include "game/core/save/SettingsRecord.h"

#include "game/core/save/SaveJson.h"

void SettingsRecord::Write(Json& out) const {
    out["MusicOff"] = MusicOff;
    out["SfxOff"] = SfxOff;
    out["DoubleJoystick"] = DoubleJoystick;
    out["LowerResolution"] = LowerResolution;
    out["RotationSensitivity"] = SaveJson::Float(RotationSensitivity);
}

bool SettingsRecord::Read(const Json& in) {
    return SaveJson::ReadBool(in, "MusicOff", MusicOff) && SaveJson::ReadBool(in, "SfxOff", SfxOff) &&
           SaveJson::ReadBool(in, "DoubleJoystick", DoubleJoystick) && SaveJson::ReadBool(in, "LowerResolution", LowerResolution) &&
           SaveJson::ReadFloat(in, "RotationSensitivity", RotationSensitivity);
}
