/*
 * Registers the settings asset and exposes its one flag by name.
 */
#include "game/scene/devtools/DevToolsSettings.h"

ENGINE_REGISTER_ASSET(DevToolsSettings);

void DevToolsSettings::Reflect(engine::TypeBuilder<DevToolsSettings>& t) { t.Field("enabled", &DevToolsSettings::enabled); }
