#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

class DevToolsSettings;

// Wakes the developers' tools under it only when the settings switch them on; players never see them.
class DevToolsSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(DevToolsSwitch)
public:
    static void Reflect(engine::TypeBuilder<DevToolsSwitch>& t);

    DevToolsSettings* settings = nullptr;

    void Awake() override;
};
