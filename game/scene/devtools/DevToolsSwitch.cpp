/*
 * Sets the active state of its children once, in Awake, from the settings asset.
 */
#include "game/scene/devtools/DevToolsSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/scene/devtools/DevToolsSettings.h"

ENGINE_REGISTER_COMPONENT(DevToolsSwitch);

void DevToolsSwitch::Reflect(engine::TypeBuilder<DevToolsSwitch>& t) { t.Field("settings", &DevToolsSwitch::settings); }

void DevToolsSwitch::Awake() {
    // Missing settings count as off, so the tools need an asset that enables them.
    const bool on = settings && settings->enabled;
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(on);
}
