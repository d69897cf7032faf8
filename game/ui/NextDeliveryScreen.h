#pragma once
#include "game/ui/BaseUIScreen.h"

class CartEntry;

// Not built yet: the next-delivery countdown panel. Stands in as an empty view.
class NextDeliveryScreen : public BaseUIScreen {
    ENGINE_COMPONENT(NextDeliveryScreen)
public:
    static void Reflect(engine::TypeBuilder<NextDeliveryScreen>& t);
    void Show() override;
    void UpdateNextDelivery(CartEntry* entry);
    void ShowDeliveryReady();
    bool deliveryReady = false;
};
