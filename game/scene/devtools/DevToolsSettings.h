#pragma once
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// Whether the developers' tools (the frames-per-second overlay) run in this build
// (assets/Settings/devtools.json). Off for players.
class DevToolsSettings : public engine::Asset {
    ENGINE_ASSET(DevToolsSettings)
public:
    static void Reflect(engine::TypeBuilder<DevToolsSettings>& t);
    bool enabled = false;
};
