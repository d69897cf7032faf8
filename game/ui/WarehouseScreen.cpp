#include "game/ui/WarehouseScreen.h"

ENGINE_REGISTER_COMPONENT(WarehouseScreen);

void WarehouseScreen::Reflect(engine::TypeBuilder<WarehouseScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Method("Close", &WarehouseScreen::Close);
}
void WarehouseScreen::Show() { BaseUIScreen::Show(); }
void WarehouseScreen::Close() { Hide(); }
