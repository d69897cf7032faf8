#include "game/ui/EditPriceScreen.h"

ENGINE_REGISTER_COMPONENT(EditPriceScreen);

void EditPriceScreen::Reflect(engine::TypeBuilder<EditPriceScreen>& t) { t.Inherit<BaseUIScreen>(); }
void EditPriceScreen::Awake() { BaseUIScreen::Awake(); }
void EditPriceScreen::Init(ProductData*) { openedFor = "ProductData"; }
void EditPriceScreen::Init(WashingData*) { openedFor = "WashingData"; }
void EditPriceScreen::Init(GymMachineData*) { openedFor = "GymMachineData"; }
void EditPriceScreen::Init(FuelType*) { openedFor = "FuelType"; }
