#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the settings screen. Stands in as an empty view.
class SettingsScreen : public BaseUIScreen {
    ENGINE_COMPONENT(SettingsScreen)
public:
    static void Reflect(engine::TypeBuilder<SettingsScreen>& t);
    void Awake() override;
};
