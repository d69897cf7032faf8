/*
 * Stands between the game's managers and the shop's views: the Init methods fill a view, the
 * Refresh methods update it, and a view that is not set is skipped. Show brings the lists up to
 * date before the screen appears. Close either returns to the game or hides just this screen,
 * depending on hideOnlyMe. ShowBank and ShowFuelSupplies set that flag when they had to open the
 * shop themselves, then pick a tab by its index.
 */
#include "game/ui/ShopScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/store/FurnitureData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/SectionData.h"
#include "game/station/CleaningFluidEntry.h"
#include "game/station/FuelEntry.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/WashingStationsManager.h"
#include "game/ui/BuyableListView.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/ProductStoreView.h"

ENGINE_REGISTER_COMPONENT(ShopScreen);

void ShopScreen::Reflect(engine::TypeBuilder<ShopScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("ProductStoreView", &ShopScreen::ProductStoreView);
    t.Field("FurnitureStoreView", &ShopScreen::FurnitureStoreView);
    t.Field("SuppliesStoreView", &ShopScreen::SuppliesStoreView);
    t.Field("GasPumpUpgradesStoreView", &ShopScreen::GasPumpUpgradesStoreView);
    t.Field("CleaningFluidsOrdersView", &ShopScreen::CleaningFluidsOrdersView);
    t.Field("LicenseStoreView", &ShopScreen::LicenseStoreView);
    t.Field("FuelSuppliesLicenseStoreView", &ShopScreen::FuelSuppliesLicenseStoreView);
    t.Field("SectionsView", &ShopScreen::SectionsView);
    t.Field("togs", &ShopScreen::togs);
    t.Field("managementTogs", &ShopScreen::managementTogs);
    t.Field("ContentToScaleOnIpad", &ShopScreen::ContentToScaleOnIpad);
    t.Field("BankPage", &ShopScreen::BankPage);
    t.Field("FuelEntries", &ShopScreen::FuelEntries);
    t.Field("CleaningFluidEntries", &ShopScreen::CleaningFluidEntries);
    t.Field("SuppliesTab", &ShopScreen::SuppliesTab);
    t.Field("GymMachinesStoreView", &ShopScreen::GymMachinesStoreView);
    t.Field("GymLicenseStoreView", &ShopScreen::GymLicenseStoreView);
    t.Field("GymTab", &ShopScreen::GymTab);
    t.Method("Close", &ShopScreen::Close);
    t.Method("ForceTab", &ShopScreen::ForceTab);
    t.Method("ForceManagementTab", &ShopScreen::ForceManagementTab);
}

void ShopScreen::Start() {
    // Both sides are cast first, since whole-number division would turn 1024 by 768 into 1 instead
    // of about 1.33. A height of zero counts as 1, so there is no division by zero.
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
    if (aspect < kIpadAspect && ContentToScaleOnIpad) ContentToScaleOnIpad->transform()->SetLocalScale(glm::vec3(0.85f));
}

// Escape leaves the computer as its close button does.
void ShopScreen::Update() {
    // Without the visibility test, Escape pressed anywhere else would also run Close and call
    // ShowInGame.
    if (view && view->IsVisible() && engine::Input::GetKeyDown(engine::Key::Escape)) Close();
}

void ShopScreen::Show() {
    // An ordinary opening closes back to the game. Callers that want otherwise must set the flag
    // after Show, as it is cleared here.
    hideOnlyMe = false;
    // Products take Refresh rather than ResetView because it also starts the cart and updates the
    // footer.
    if (ProductStoreView) ProductStoreView->Refresh();
    if (FurnitureStoreView) FurnitureStoreView->ResetView();
    if (GymMachinesStoreView) GymMachinesStoreView->ResetView();
    if (SectionsView) SectionsView->UpdateState();
    // The line under the aim ("Open the computer") belongs to the world left behind; the
    // interaction system is locked while the computer is up and would never take it down.
    if (GameManager* game = GameManager::Instance)
        if (MainUIManager* hub = game->mainUIManager.Get()) hub->HideInteractionInfo();
    BaseUIScreen::Show();
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(UIClipType::SHOW_SHOP);
}

void ShopScreen::Close() {
    // The bank's page is an overlay of its own: it must not stay up over the game.
    if (BankPage && !BankPage->IsHidden()) BankPage->Hide();
    // In the ordinary case ShowInGame is left to change the screens; Hide is called directly only
    // when there is no game manager.
    if (!hideOnlyMe) {
        if (GameManager* game = GameManager::Instance) game->ShowInGame();
        else Hide();
        return;
    }
    // Cleared so that the flag counts for this one closing only.
    hideOnlyMe = false;
    Hide();
}

void ShopScreen::ForceTab(int ind) {
    if (togs) togs->SetToggleOn(ind, true, true);
}

void ShopScreen::ForceManagementTab(int ind) {
    if (managementTogs) managementTogs->SetToggleOn(ind, true, true);
}

void ShopScreen::ShowBank() {
    if (!IsVisible()) {
        Show();
        // Set after Show, which clears it. If the shop was already open the flag is left alone, so
        // closing still does what the first opening called for.
        hideOnlyMe = true;
    }
    // Runs whether or not the shop was already open, so an open shop only changes its tab.
    ForceTab(2);
}

void ShopScreen::ShowFuelSupplies() {
    if (!IsVisible()) {
        Show();
        hideOnlyMe = true;
    }
    // The main tab is chosen first, then the tab inside the management page.
    ForceTab(0);
    ForceManagementTab(0);
}

void ShopScreen::InitStoreProducts(const std::vector<ProductData*>& products) {
    // A vector of ProductData pointers does not convert to a vector of base pointers, so
    // AsProducts makes the list that the view takes.
    if (ProductStoreView) ProductStoreView->PopulateWithProducts(AsProducts(products));
}

void ShopScreen::InitFurnitureProducts(const std::vector<FurnitureData*>& products) {
    if (FurnitureStoreView) FurnitureStoreView->PopulateWithProducts(AsProducts(products));
}

void ShopScreen::InitLicesnes(const std::vector<ProductLicenseData*>& licenses) {
    if (LicenseStoreView) LicenseStoreView->PopulateWithProducts(AsProducts(licenses));
}

void ShopScreen::InitSections(const std::vector<SectionData*>& secs) {
    // Building from the range converts each pointer to IBuyable and keeps the order of the
    // sections.
    if (SectionsView) SectionsView->Init(std::vector<IBuyable*>(secs.begin(), secs.end()));
}

void ShopScreen::InitFuelSupplyLicences(const std::vector<GeneralProduct*>& licences) {
    if (FuelSuppliesLicenseStoreView) FuelSuppliesLicenseStoreView->PopulateWithProducts(licences);
}

void ShopScreen::InitGymMachineProducts(const std::vector<GeneralProduct*>& machines) {
    if (GymMachinesStoreView) GymMachinesStoreView->PopulateWithProducts(machines);
    // The tab is only ever switched on here; an empty list leaves it as it was.
    if (engine::GameObject* tab = GymTab.Get(); tab && !machines.empty()) tab->SetActive(true);
}

void ShopScreen::InitGymMachineLicences(const std::vector<GeneralProduct*>& licences) {
    if (GymLicenseStoreView) GymLicenseStoreView->PopulateWithProducts(licences);
}

void ShopScreen::RefreshGymMachines(const std::vector<GeneralProduct*>& machines) {
    // Updates the states of the given machines without filling the view again or touching the gym
    // tab.
    if (GymMachinesStoreView) GymMachinesStoreView->RefreshProductStates(machines);
}

void ShopScreen::InitFuelOrdersProducts(const std::vector<IBuyable*>& orders) {
    if (SuppliesStoreView) SuppliesStoreView->Init(orders);
}

void ShopScreen::InitGasPumpsUpgradesProducts(const std::vector<IBuyable*>& upgrades) {
    if (GasPumpUpgradesStoreView) GasPumpUpgradesStoreView->Init(upgrades);
}

void ShopScreen::InitCleaningFluidsOrdersProducts(const std::vector<IBuyable*>& orders) {
    if (CleaningFluidsOrdersView) CleaningFluidsOrdersView->Init(orders);
}

void ShopScreen::RefreshStoreProducts(const std::vector<GeneralProduct*>& products) {
    if (ProductStoreView) ProductStoreView->RefreshProductStates(products);
}

void ShopScreen::RefreshFuelOrders(const std::vector<IBuyable*>&) {
    // The list passed in is not read: the view updates the entries it was given at Init, and the
    // stock lines are drawn again from the supply manager.
    if (SuppliesStoreView) SuppliesStoreView->UpdateState();
    RenderFuelEntries();
}

void ShopScreen::RenderFuelEntries() {
    FuelSupplyManager* supply = FuelSupplyManager::Instance;
    if (!supply) return;
    // Matches the entries placed on the screen with the manager's fuel types and initialises each
    // entry with its own type; an empty slot is passed over.
    PairEntries("fuel stock lines", FuelEntries, supply->FuelTypes, [](const engine::Ref<FuelEntry>& e, FuelType* type) {
        if (FuelEntry* entry = e.Get()) entry->Initialize(type);
    });
}

void ShopScreen::RenderCleaningFluidsEntries() {
    WashingStationsManager* wash = WashingStationsManager::Instance;
    if (!wash) return;
    // Works as the fuel lines do, with the washing manager as the source of the types; without
    // that manager the lines keep what they show.
    PairEntries("cleaning fluid stock lines", CleaningFluidEntries, wash->CleaningFluidTypes(),
                [](const engine::Ref<CleaningFluidEntry>& e, CleaningFluidType* type) {
                    if (CleaningFluidEntry* entry = e.Get()) entry->Initialize(type);
                });
}

void ShopScreen::RefreshGasPumpUpgrades(const std::vector<IBuyable*>&) {
    // As with the fuel orders, the view works from the entries it already holds and not from the
    // list passed in.
    if (GasPumpUpgradesStoreView) GasPumpUpgradesStoreView->UpdateState();
}

void ShopScreen::UpdateCartValue(StoreCart* cart) {
    // A null cart may be passed on: the product view then shows zero items and a zero price.
    if (ProductStoreView) ProductStoreView->UpdateCartValue(cart);
}
