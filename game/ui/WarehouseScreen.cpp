#include "game/ui/WarehouseScreen.h"

ENGINE_REGISTER_COMPONENT(WarehouseScreen);

void WarehouseScreen::Reflect(engine::TypeBuilder<WarehouseScreen>& t) { t.Inherit<BaseUIScreen>(); }
void WarehouseScreen::Show() { BaseUIScreen::Show(); }
void WarehouseScreen::Close() { Hide(); }
