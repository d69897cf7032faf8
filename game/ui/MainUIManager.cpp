#include "game/ui/MainUIManager.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"

ENGINE_REGISTER_COMPONENT(MainUIManager);

void MainUIManager::Reflect(engine::TypeBuilder<MainUIManager>& t) {
    t.Field("ShopScreen", &MainUIManager::ShopScreen);
    t.Field("ControlsTutorialScreen", &MainUIManager::ControlsTutorialScreen);
}

void MainUIManager::ShowInGame() { currentScreen = "ActionsScreen"; }
void MainUIManager::ShowComputerScreen() { currentScreen = "ShopScreen"; }
void MainUIManager::ShowPriceChange(ProductData*) { currentScreen = "PriceScreen"; }
void MainUIManager::ShowPriceChange(WashingData*) { currentScreen = "PriceScreen"; }
void MainUIManager::ShowPriceChange(GymMachineData*) { currentScreen = "PriceScreen"; }
void MainUIManager::ShowPriceChange(FuelType*) { currentScreen = "PriceScreen"; }
void MainUIManager::ShowDayEnd() { currentScreen = "DayEndScreen"; }
void MainUIManager::ShowWelcome() { currentScreen = "WelcomeScreen"; }
void MainUIManager::ShowBankScreen() {}
void MainUIManager::ShowControls() { controlsShown = true; }
void MainUIManager::HideControls() { controlsShown = false; }
void MainUIManager::ShowTutorialMessage(const std::string&, const std::string&) {}
void MainUIManager::UpdateDollars(float val) { dollars = val; }
void MainUIManager::UpdatePremium(int val) { premium = val; }
void MainUIManager::UpdateStoreLevel(int lev, float val) {
    storeLevel = lev;
    storeLevelProgress = val;
}
void MainUIManager::ShowInteractionInfo(const std::string& label, const std::string&, bool) {
    infoLine = label;
    infoLineShown = true;
}
void MainUIManager::ShowErrorMessage(const std::string&, bool, float) {}
void MainUIManager::HideInteractionInfo() { infoLineShown = false; }
void MainUIManager::ShowAvailableActions(const std::vector<ActionData>*) {}
void MainUIManager::ShowEndDayButton(bool flag) { endDayButtonShown = flag; }
