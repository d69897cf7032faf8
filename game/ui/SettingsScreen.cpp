#include "game/ui/SettingsScreen.h"

ENGINE_REGISTER_COMPONENT(SettingsScreen);

void SettingsScreen::Reflect(engine::TypeBuilder<SettingsScreen>& t) { t.Inherit<BaseUIScreen>(); }
void SettingsScreen::Awake() { BaseUIScreen::Awake(); }
