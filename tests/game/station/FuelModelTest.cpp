/*
 * Checks the fuel side of the station by running a StationScene against prepared save slots. A
 * test usually writes a JSON fragment to slot 0, launches the scene, changes a licence, level,
 * price or stock through the model, and reads the result from the model or the saver. Relaunch
 * starts the game again from what was saved, so a value that passes after it was really stored.
 * WriteSlot has to come before Launch, because the starting state is taken from the slot. Model
 * objects are looked up again after a Relaunch instead of being kept in old pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/GasPumpUpgrade.h"
#include "engine/render/TextLabel3D.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/station/FuelTypeText.h"
#include "engine/core/Transform.h"
#include "game/station/StationScene.h"

namespace {

TEST(FuelModel, TheSupplyIndexListsEveryOrderOnceAndEveryFuelInOrderOfFirstAppearance) {
    StationScene s;
    s.Launch();
    FuelSupplyManager& supply = s.supply();
    ASSERT_EQ(supply.LicensedFuelSupplies.size(), 2u);
    EXPECT_EQ(supply.FuelSuppliesMap.size(), 3u);
    // Together with the size of 3, these three lookups prove that the map holds exactly the ids 0,
    // 1 and 2, so an order met twice did not add an entry.
    for (int id : {0, 1, 2}) EXPECT_TRUE(supply.FuelSuppliesMap.count(id)) << id;
    ASSERT_EQ(supply.FuelTypes.size(), 2u);
    EXPECT_EQ(supply.FuelTypes[0]->Id(), 0);
    EXPECT_EQ(supply.FuelTypes[1]->Id(), 1);
    // Every order names the licence that lists it.
    for (FuelOrderData* order : supply.LoadAllOrderProducts())
        EXPECT_EQ(order->License(), supply.FindFirstLicenseOf(order)) << order->productId;
}

// The manager is created before the save is loaded: it must neither write a file then nor let a
// stored licence list be overwritten by the starter licence.
TEST(FuelModel, CreatingTheManagerBeforeTheSaveLoadsWritesNothing) {
    StationScene s;
    // Both licences are stored on purpose: if the starter licence replaced the list, licence 1
    // would be locked after the start and the check below would fail.
    s.WriteSlot(0, StationScene::Save(R"("FuelSupplyLicenses": [0, 1])"));
    // Taken after the slot is written and before the launch, so a write made while the manager is
    // created would move the time.
    const auto before = std::filesystem::last_write_time(s.dir / DataSaver::saveNames[0]);
    s.Launch(false);
    ASSERT_NE(FuelSupplyManager::Instance.Get(), nullptr);
    for (int slot = 1; slot < 4; ++slot) EXPECT_FALSE(std::filesystem::exists(s.dir / DataSaver::saveNames[slot])) << slot;
    EXPECT_EQ(std::filesystem::last_write_time(s.dir / DataSaver::saveNames[0]), before);
    // The file checks are done before these steps, because the save is loaded during them and the
    // licence and cistern checks need its contents.
    s.Step(3);
    EXPECT_TRUE(s.supply().LicensedFuelSupplies[1]->IsUnlocked()) << "the stored list survives the start";
    EXPECT_TRUE(s.cisterns().IsCisternActive(s.Diesel()));
}

// One saved state and the petrol level expected from it after the launch.
struct LevelCase {
    const char* what;
    const char* cisterns;  // the saved "Cisterns" value, or null for none
    float petrol;
};

class CisternLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CisternLevels, ComeFromTheSave) {
    const LevelCase& c = GetParam();
    StationScene s;
    std::string values = R"("FuelSupplyLicenses": [0])";
    // Null leaves the key out altogether, which is how a new game looks, and that differs from a
    // map that merely lacks petrol.
    if (c.cisterns) values += std::string(R"(, "Cisterns": )") + c.cisterns;
    s.WriteSlot(0, StationScene::Save(values));
    s.Launch();
    FuelCistern* petrol = s.CisternOf(s.Petrol());
    ASSERT_NE(petrol, nullptr);
    EXPECT_FLOAT_EQ(petrol->FillAmount(), c.petrol) << c.what;
    EXPECT_TRUE(petrol->gameObject()->activeSelf());
    // The gauge is a fraction of the capacity of 500: a level of 123 must show as 0.246.
    EXPECT_FLOAT_EQ(petrol->progressor->ImageFill->fillAmount(), c.petrol / 500.f) << "the gauge shows the level";
    EXPECT_FALSE(s.cisterns().IsCisternActive(s.Diesel())) << "no licence lists diesel yet";
}

// Levels are saved as text under the fuel's id. An absent entry means full (500), "650" is cut to
// 500, and "12x" gives 0, not the 12 its leading digits would suggest. The tests are named by
// index because googletest accepts only letters, digits and underscores there; the readable text
// goes into the failure message.
INSTANTIATE_TEST_SUITE_P(
    Cases, CisternLevels,
    ::testing::Values(LevelCase{"a new game starts full", nullptr, 500.f}, LevelCase{"saved level", R"({"0": "123"})", 123.f},
                      LevelCase{"another fuel's level only", R"({"1": "40"})", 500.f},
                      LevelCase{"a level above the capacity is clamped", R"({"0": "650"})", 500.f},
                      LevelCase{"a damaged level starts empty, not full", R"({"0": "12x"})", 0.f}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FuelModel, ALevelIsSavedInWholeUnitsAndIsThereAfterARestart) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("FuelSupplyLicenses": [0])"));
    s.Launch();
    // The fraction is dropped, not rounded: 123.6 is stored as 123, where rounding would give 124.
    s.CisternOf(s.Petrol())->SetFillAmount(123.6f, true);
    EXPECT_FLOAT_EQ(s.saver().GetCisternsStates().at(0), 123.f);
    s.Relaunch();
    EXPECT_FLOAT_EQ(s.CisternOf(s.Petrol())->FillAmount(), 123.f);
}

TEST(FuelModel, BuyingALicenceOpensItsCisternAndTheFirstPumpLevelOfItsFuel) {
    StationScene s;
    // Only pump upgrade 0 is stored and there is no licence list, so diesel starts with neither a
    // cistern nor a pump level.
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0])"));
    s.Launch();
    int unlocked = 0;
    std::vector<FuelType*> opened;
    // The two events are recorded separately because a purchase raises the first even when it
    // opens no cistern; the second also tells which fuel was opened.
    FuelSupplyManager::LicenseUnlocked.Subscribe(&s.saver(), [&] { ++unlocked; });
    FuelSupplyManager::NewCisternUnlocked.Subscribe(&s.saver(), [&](FuelType* f) { opened.push_back(f); });
    ASSERT_FALSE(s.Pump("Pump P2")->IsActive());

    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_TRUE(s.cisterns().IsCisternActive(s.Diesel()));
    EXPECT_EQ(opened, std::vector<FuelType*>{s.Diesel()});
    EXPECT_EQ(unlocked, 1);
    // Levels count from 0, so 0 here means that diesel has its first pump level, not that it has
    // none.
    EXPECT_EQ(s.pumps().GetLevelForFuelType(s.Diesel()), 0);
    EXPECT_TRUE(s.Pump("Pump P2")->IsActive()) << "the diesel pump of level 0 stands at once";
    EXPECT_FALSE(s.Pump("Pump P1")->IsActive()) << "level 1 waits for its own upgrade";
    // The purchase itself extended the stored list from [0] to [0, 1]; no pump upgrade was bought.
    const auto ids = s.saver().GetUnlockedGasPumpsUpgrades();
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));

    // The starter licence opens nothing new: no cistern, no pump level, but the lists refresh.
    s.supply().LicensedFuelSupplies[0]->Unlock();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(unlocked, 2);
    EXPECT_EQ(s.saver().GetUnlockedGasPumpsUpgrades().size(), 2u);

    s.Relaunch();
    EXPECT_TRUE(s.supply().LicensedFuelSupplies[1]->IsUnlocked());
    EXPECT_TRUE(s.Pump("Pump P2")->IsActive());
}

TEST(FuelModel, ALicenceWhoseFuelAlreadyHasAPumpLevelUnlocksNoOther) {
    StationScene s;
    // Upgrade 1 is the one that buying licence 1 would add. With it already stored, the list must
    // keep its two entries, with no duplicate and no further level.
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0, 1])"));
    s.Launch();
    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_EQ(s.saver().GetUnlockedGasPumpsUpgrades(), (std::vector<int>{0, 1}));
}

TEST(FuelModel, WithNoStoredListOnlyTheStarterLicenceIsOwnedAndTheFirstPurchaseStoresBoth) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    EXPECT_TRUE(s.supply().LicensedFuelSupplies[0]->IsUnlocked());
    EXPECT_FALSE(s.supply().LicensedFuelSupplies[1]->IsUnlocked());
    // The starter licence is owned here without being stored. The first purchase therefore has to
    // write both, or a list holding only licence 1 would lock the starter after the restart.
    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_NE(s.NewestSlotText().find(R"("FuelSupplyLicenses")"), std::string::npos);
    s.Relaunch();
    EXPECT_TRUE(s.supply().LicensedFuelSupplies[0]->IsUnlocked());
    EXPECT_TRUE(s.supply().LicensedFuelSupplies[1]->IsUnlocked());
}

TEST(FuelModel, TheSellPriceFallsBackToTheCostAndAStoredPriceIsAnnounced) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    FuelType* petrol = s.Petrol();
    EXPECT_FLOAT_EQ(petrol->MyStorePrice(), petrol->unitPrice);
    std::vector<FuelType*> changed;
    FuelType::MarketPriceChanged.Subscribe(&s.saver(), [&](FuelType* f) { changed.push_back(f); });
    petrol->SetMyStorePrice(1.95f);
    EXPECT_FLOAT_EQ(petrol->MyStorePrice(), 1.95f);
    // Comparing the whole vector checks that the change was announced exactly once and for petrol.
    EXPECT_EQ(changed, std::vector<FuelType*>{petrol});
    s.Relaunch();
    EXPECT_FLOAT_EQ(s.Petrol()->MyStorePrice(), 1.95f);
}

TEST(FuelModel, CleaningFluidStockIsClampedToItsCapacityAndSaved) {
    StationScene s;
    // Starting 5 below the capacity makes the next addition overflow: 195 + 20 would be 215 and
    // must end at 200.
    s.WriteSlot(0, StationScene::Save(R"("CleaningFluidsStates": {"0": "195"})"));
    s.Launch();
    CleaningFluidType* fluid = s.wash().CleaningFluidTypes().at(0);
    ASSERT_FLOAT_EQ(fluid->MaxCapacity(), 200.f);
    EXPECT_FLOAT_EQ(fluid->GetAmount(), 195.f);
    fluid->AddAmount(20.f);
    EXPECT_FLOAT_EQ(fluid->GetAmount(), 200.f);
    // Taking more than the stock leaves 0, not a negative amount, so the 30 added next gives
    // exactly 30.
    fluid->DecreaseAmount(500.f);
    EXPECT_FLOAT_EQ(fluid->GetAmount(), 0.f);
    fluid->AddAmount(30.f);
    s.Relaunch();
    EXPECT_FLOAT_EQ(s.wash().GetCleaningFluidAmount(0), 30.f);
}

// An order listed by two licences belongs to the first: its entry names that licence and its
// availability follows it.
TEST(FuelModel, AnOrderListedTwiceBelongsToTheFirstLicenceThatListsIt) {
    StationScene s;
    s.Launch();
    FuelSupplyLicenseData first, second;
    FuelOrderData shared;
    shared.productId = 40;
    first.productId = 7;
    second.productId = 8;
    first.licensedProducts = {&shared};
    second.licensedProducts = {&shared};
    FuelSupplyManager& supply = s.supply();
    // This is a copy, so the original list survives the assignment that follows.
    const auto authored = supply.LicensedFuelSupplies;
    supply.LicensedFuelSupplies = {&first, &second};
    const auto all = supply.LoadAllOrderProducts();
    EXPECT_EQ(all.size(), 2u) << "listed once per licence";
    // The order is visited once under each licence, and the second visit must not replace the
    // owner set by the first.
    EXPECT_EQ(shared.License(), &first);
    // The two licences are locals and are destroyed before the scene, so the manager must not keep
    // pointers to them.
    supply.LicensedFuelSupplies = authored;
}

// The name over a cistern is the fuel's, and it turns with the player so it is always read the
// right way round (a world text is read looking along its forward axis).
TEST(FuelModel, TheCisternNameIsTheFuelsAndReadsTheRightWayRoundFromThePlayer) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    FuelCistern* cistern = s.CisternOf(s.Petrol());
    ASSERT_NE(cistern, nullptr);
    engine::TextLabel3D* name = nullptr;
    // A cistern can carry several labels; the one with a FuelTypeText component beside it is the
    // name.
    for (engine::TextLabel3D* t : cistern->gameObject()->GetComponentsInChildren<engine::TextLabel3D>())
        if (t->GetComponent<FuelTypeText>()) name = t;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), s.Petrol()->LocalizedName());
    engine::Transform* eye = PlayerManager::Instance->PlayerObject()->CameraTransform();
    // Three directions are tried so that a label with a fixed rotation cannot pass them all.
    for (glm::vec3 from : {glm::vec3(0.f, 1.7f, 6.f), glm::vec3(-6.f, 1.7f, 0.f), glm::vec3(4.f, 1.7f, -5.f)}) {
        eye->SetPosition(cistern->transform()->position() + from);
        s.Step();
        // This points from the eye to the text, the way the player looks. A readable label faces
        // along it, with a dot product near 1, while a mirrored one gives about -1. The limit of
        // 0.9 allows roughly 26 degrees.
        const glm::vec3 toText = name->transform()->position() - eye->position();
        EXPECT_GT(glm::dot(name->transform()->forward(), glm::normalize(toText)), 0.9f) << "seen from " << from.x << "," << from.z;
    }
    // No step follows the switch, so the label must already agree with the new locale when it is
    // read.
    engine::Localization::SetSelectedLocale("pl");
    EXPECT_EQ(name->text(), s.Petrol()->LocalizedName());
    // The locale is set through a static call and outlives this scene, so it is put back for the
    // tests that run afterwards.
    engine::Localization::SetSelectedLocale("en");
}

}  // namespace
