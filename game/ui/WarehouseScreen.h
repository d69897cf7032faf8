#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the warehouse stock list. Stands in as an empty view.
class WarehouseScreen : public BaseUIScreen {
    ENGINE_COMPONENT(WarehouseScreen)
public:
    static void Reflect(engine::TypeBuilder<WarehouseScreen>& t);
    void Show() override;
    void Close();
};
