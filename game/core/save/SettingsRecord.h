/*
 * Holds the settings with their defaults, and lists name and member pairs for code that goes
 * through the fields generically.
 */
#pragma once
#include <tuple>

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

    // Each name matches the string in Write and ReadField, so a renamed field must change in all
    // three.
    static constexpr auto Fields() {
        return std::tuple{Field("MusicOff", &SettingsRecord::MusicOff), Field("SfxOff", &SettingsRecord::SfxOff),
                          Field("DoubleJoystick", &SettingsRecord::DoubleJoystick),
                          Field("LowerResolution", &SettingsRecord::LowerResolution),
                          Field("RotationSensitivity", &SettingsRecord::RotationSensitivity)};
    }
};
