#pragma once
#include "game/core/save/SaveRecord.h"

// The player's settings.
class SettingsRecord : public SaveRecord {
    SAVE_RECORD(SettingsRecord)
public:
    bool MusicOff = false;
    bool SfxOff = false;
    bool DoubleJoystick = false;
    bool LowerResolution = false;
    float RotationSensitivity = 1.0f;

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
