#include "game/ui/NextDeliveryScreen.h"

ENGINE_REGISTER_COMPONENT(NextDeliveryScreen);

void NextDeliveryScreen::Reflect(engine::TypeBuilder<NextDeliveryScreen>& t) { t.Inherit<BaseUIScreen>(); }
void NextDeliveryScreen::Show() { BaseUIScreen::Show(); }
void NextDeliveryScreen::UpdateNextDelivery(CartEntry*) { deliveryReady = false; }
void NextDeliveryScreen::ShowDeliveryReady() { deliveryReady = true; }
