#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/views/ViewToggle.h"
#include "engine/ui/views/ViewToggleGroup.h"
#include "game/core/LocalizationManager.h"
#include "game/station/BuyCleaningFluidOrderEntry.h"
#include "game/station/BuyFuelOrderEntry.h"
#include "game/station/CleaningFluidEntry.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/FuelEntry.h"
#include "game/station/FuelOrderData.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/station/GasPumpUpgradeEntry.h"
#include "game/ui/BuyableListView.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/LicenseRowProduct.h"
#include "game/ui/LicenseStoreEntry.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/station/StationScene.h"

namespace {

ShopScreen& Shop() { return *GameManager::Instance->mainUIManager->ShopScreen; }

template <class Entry>
Entry* Row(BuyableListView* view, std::size_t i) {
    return view && i < view->updatables.size() ? dynamic_cast<Entry*>(view->updatables[i]) : nullptr;
}

// The station's start-up fills the shop's station pages from the catalogue and the save, and the
// Supplies sub-tab appears in front of the store's.
TEST(StationShop, TheStationPagesAreFilledAtStartUpAndTheSuppliesTabComesFirst) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("Cisterns": {"0": "123"}, "GasPumpsUpgrades": [0], "CleaningFluidsStates": {"0": "40"})"));
    s.Launch();
    ShopScreen& shop = Shop();

    ASSERT_TRUE(shop.SuppliesTab && shop.SuppliesTab->activeSelf());
    const auto tabs = shop.managementTogs->members();
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs[0]->gameObject(), shop.SuppliesTab.Get()) << "the Supplies tab is management sub-tab 0";

    // One row per order and upgrade, in catalogue order; the licence grid holds both suppliers.
    const std::vector<FuelOrderData*> orders = s.supply().LoadAllOrderProducts();
    ASSERT_EQ(shop.SuppliesStoreView->updatables.size(), orders.size());
    ASSERT_EQ(shop.GasPumpUpgradesStoreView->updatables.size(), s.pumps().GasPumpUpgrades().size());
    ASSERT_EQ(shop.CleaningFluidsOrdersView->updatables.size(), s.fluidOrders().CleaningFluidOrdersData().size());
    ASSERT_EQ(shop.FuelSuppliesLicenseStoreView->Entries().size(), s.supply().LicensedFuelSupplies.size());
    for (std::size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(Row<BuyFuelOrderEntry>(shop.SuppliesStoreView.Get(), i)->fuelOrderData, orders[i]);

    // The petrol line shows the saved level; the diesel line hides while its cistern is closed.
    ASSERT_EQ(shop.FuelEntries.size(), 2u);
    FuelEntry* petrol = shop.FuelEntries[0].Get();
    FuelEntry* diesel = shop.FuelEntries[1].Get();
    EXPECT_EQ(petrol->fuelType, s.Petrol());
    EXPECT_TRUE(petrol->gameObject()->activeSelf());
    EXPECT_EQ(petrol->statusLabel->text(), "123/500 " + s.Petrol()->LocalizedUnit());
    EXPECT_NEAR(petrol->statusProgressBar->ImageFill->fillAmount(), 123.f / 500.f, 1e-4f);
    EXPECT_EQ(diesel->fuelType, s.Diesel());
    EXPECT_FALSE(diesel->gameObject()->activeSelf());
    CleaningFluidEntry* fluid = shop.CleaningFluidEntries.at(0).Get();
    EXPECT_EQ(fluid->cleaningFluidType, s.wash().CleaningFluidTypes().at(0));
    EXPECT_EQ(fluid->statusLabel->text().rfind("40/", 0), 0u) << fluid->statusLabel->text();

    // The diesel order waits behind the second supplier's licence and says so.
    BuyFuelOrderEntry* dieselRow = nullptr;
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (orders[i]->FuelType() == s.Diesel()) dieselRow = Row<BuyFuelOrderEntry>(shop.SuppliesStoreView.Get(), i);
    ASSERT_NE(dieselRow, nullptr);
    EXPECT_FALSE(dieselRow->ownedLicenseGroup->activeSelf());
    EXPECT_TRUE(dieselRow->notOwnedLicenseGroup->activeSelf());
    EXPECT_EQ(dieselRow->RequiredLicense->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_FUEL_SUPPLY_LICENSE") + ": " +
                                                      LocalizationManager::GetLocalizedString("UI_FUEL_SUPPLY_LICENSE") + " 2");

    // A supplier card lists its deliveries by their names, with the supplier in front.
    auto* card = dynamic_cast<LicenseStoreEntry*>(shop.FuelSuppliesLicenseStoreView->Entries().at(1));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->productsRows.size(), 1u);
    const std::string rowText = card->productsRows[0]->ProductName->text();
    EXPECT_NE(rowText.find(orders.back()->GetName()), std::string::npos) << rowText;
    EXPECT_NE(rowText.find(orders.back()->GetProducerName()), std::string::npos) << rowText;

    // Buying that licence opens the diesel cistern: its line and its order become available.
    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_TRUE(diesel->gameObject()->activeSelf());
    EXPECT_EQ(diesel->statusLabel->text(), "500/500 " + s.Diesel()->LocalizedUnit());
    EXPECT_TRUE(dieselRow->ownedLicenseGroup->activeSelf());
    EXPECT_FALSE(dieselRow->notOwnedLicenseGroup->activeSelf());
}

// Pump upgrade rows show one of three states by their requirements, and move on when the store
// level or an upgrade changes.
TEST(StationShop, PumpUpgradeRowsShowLockedBuyableAndOwned) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0])", 0));
    s.Launch();
    BuyableListView* view = Shop().GasPumpUpgradesStoreView.Get();
    auto rowOf = [&](int id) -> GasPumpUpgradeEntry* {
        for (std::size_t i = 0; i < view->updatables.size(); ++i)
            if (auto* row = Row<GasPumpUpgradeEntry>(view, i); row && row->gasPumpUpgrade->productId == id) return row;
        return nullptr;
    };
    enum class Shown { Locked, Buyable, Owned };
    auto shown = [](GasPumpUpgradeEntry* row) {
        if (row->notOwnedLicenseGroup->activeSelf()) return Shown::Locked;
        return row->ownedLabel->activeSelf() ? Shown::Owned : Shown::Buyable;
    };
    GasPumpUpgradeEntry* petrol0 = rowOf(0);
    GasPumpUpgradeEntry* petrol1 = rowOf(2);
    ASSERT_TRUE(petrol0 && petrol1);
    EXPECT_EQ(shown(petrol0), Shown::Owned);
    EXPECT_EQ(shown(petrol1), Shown::Locked) << "level 1 needs the next store level";
    EXPECT_EQ(petrol1->RequiredStoreLevel->color, petrol1->badColor);

    GameManager::Instance->HackStoreLevel();
    s.Step();
    EXPECT_EQ(shown(petrol1), Shown::Buyable);
    EXPECT_EQ(petrol1->RequiredStoreLevel->color, petrol1->goodColor);
}

struct FitCase {
    const char* what;
    const char* level;  // the petrol cistern's saved level
    bool warned;
    const char* room;   // the room named in the warning
};

class DeliveryFit : public ::testing::TestWithParam<FitCase> {};

// A fuel delivery is sold whatever the cistern holds; when it will not all fit, the player is
// told how much room there is, and the money is taken all the same.
TEST_P(DeliveryFit, AnOrderBiggerThanTheRoomLeftIsSoldWithAWarning) {
    const FitCase& c = GetParam();
    StationScene s;
    s.WriteSlot(0, StationScene::Save(std::string(R"("GasPumpsUpgrades": [0], "Cisterns": {"0": ")") + c.level + R"("})"));
    s.Launch();
    auto* row = Row<BuyFuelOrderEntry>(Shop().SuppliesStoreView.Get(), 0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->fuelOrderData->FuelType(), s.Petrol());
    ASSERT_EQ(row->fuelOrderData->Capacity(), 100);
    MessageScreen& message = *GameManager::Instance->mainUIManager->BottomMessageScreen;
    message.HideInfo();
    s.Step();
    const float dollars = s.saver().GetDollars();
    row->OnBuyClick();
    EXPECT_TRUE(s.fuelOrders().HasActiveOrder()) << c.what;
    EXPECT_FLOAT_EQ(s.saver().GetDollars(), dollars - row->fuelOrderData->unitPrice);
    const std::string warning =
        LocalizationManager::GetLocalizedStringParams(BuyFuelOrderEntry::kWillNotFitKey, {c.room, s.Petrol()->LocalizedUnit()});
    ASSERT_NE(warning.find(std::string(c.room) + " "), std::string::npos) << warning;
    const bool shown = message.IsVisible() && message.ActionName && message.ActionName->text() == warning;
    EXPECT_EQ(shown, c.warned) << c.what << ": " << (message.ActionName ? message.ActionName->text() : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DeliveryFit,
                         ::testing::Values(FitCase{"room for all of it", "400", false, "100"},
                                           FitCase{"room for part of it", "450", true, "50"},
                                           FitCase{"a full cistern", "500", true, "0"}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
