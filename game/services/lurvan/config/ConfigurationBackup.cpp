/*
 * Keeps the raw configuration text under a single preferences key, so a new document replaces the
 * old one; parsing is left to the reader.
 */
#include "game/services/lurvan/config/ConfigurationBackup.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {

void ConfigurationBackup::SubmitConfig(std::string_view text) {
    engine::PlayerPrefs::SetString(LurvanSettings::ConfigBackupKey, text);
}

std::string ConfigurationBackup::GetLastSavedConfig() {
    return engine::PlayerPrefs::GetString(LurvanSettings::ConfigBackupKey, "");
}

}  // namespace lurvan
