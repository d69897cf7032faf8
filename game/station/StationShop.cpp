/*
 * Passes station data to the shop screen, which is looked up through the game manager and the main
 * interface on each call, so no pointer to it is kept here. Typed lists are converted to the base
 * type the screen takes. InitLists fills all the pages before it renders the entries and reveals
 * the tab, while the refresh calls hand over a single list.
 */
#include "game/station/StationShop.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/station/CleaningFluidOrderData.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"

namespace {
// A vector of derived pointers does not convert to a vector of base pointers, so each element is
// converted in turn. This needs the full definition of T, hence the data headers included above.
template <class T>
std::vector<IBuyable*> AsBuyables(const std::vector<T*>& list) {
    return std::vector<IBuyable*>(list.begin(), list.end());
}
}  // namespace

ShopScreen* StationShop::Screen() {
    GameManager* game = GameManager::Instance;
    MainUIManager* ui = game ? game->mainUIManager.Get() : nullptr;
    return ui ? ui->ShopScreen.Get() : nullptr;
}

void StationShop::ShowFuelSupplies() {
    if (ShopScreen* shop = Screen()) shop->ShowFuelSupplies();
}

void StationShop::RefreshFuelOrders(const std::vector<FuelOrderData*>& orders) {
    if (ShopScreen* shop = Screen()) shop->RefreshFuelOrders(AsBuyables(orders));
}

void StationShop::RefreshGasPumpUpgrades(const std::vector<GasPumpUpgrade*>& upgrades) {
    if (ShopScreen* shop = Screen()) shop->RefreshGasPumpUpgrades(AsBuyables(upgrades));
}

void StationShop::InitLists(const std::vector<FuelSupplyLicenseData*>& licences, const std::vector<FuelOrderData*>& orders,
                            const std::vector<GasPumpUpgrade*>& upgrades, const std::vector<CleaningFluidOrderData*>& fluidOrders) {
    ShopScreen* shop = Screen();
    if (!shop) return;
    shop->InitFuelSupplyLicences(std::vector<GeneralProduct*>(licences.begin(), licences.end()));
    shop->InitFuelOrdersProducts(AsBuyables(orders));
    shop->InitGasPumpsUpgradesProducts(AsBuyables(upgrades));
    shop->InitCleaningFluidsOrdersProducts(AsBuyables(fluidOrders));
    // Rendered after the lists are handed over, so the entries are drawn from filled pages.
    shop->RenderFuelEntries();
    shop->RenderCleaningFluidsEntries();
    // The Supplies sub-tab is hidden until the station has filled its pages; shown, it becomes
    // the management sub-tab 0 that a tap on a cistern opens.
    if (engine::GameObject* tab = shop->SuppliesTab.Get()) tab->SetActive(true);
}
