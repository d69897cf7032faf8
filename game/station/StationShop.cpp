#include "game/station/StationShop.h"

#include "game/core/GameManager.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"

ShopScreen* StationShop::Screen() {
    GameManager* game = GameManager::Instance;
    MainUIManager* ui = game ? game->mainUIManager.Get() : nullptr;
    return ui ? ui->ShopScreen.Get() : nullptr;
}

void StationShop::ShowFuelSupplies() {}

void StationShop::RefreshFuelOrders(const std::vector<FuelOrderData*>&) {}

void StationShop::RefreshGasPumpUpgrades(const std::vector<GasPumpUpgrade*>&) {}

void StationShop::InitLists(const std::vector<FuelSupplyLicenseData*>&, const std::vector<FuelOrderData*>&,
                            const std::vector<GasPumpUpgrade*>&, const std::vector<CleaningFluidOrderData*>&) {}
