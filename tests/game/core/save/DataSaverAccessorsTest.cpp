/*
 * Drives the saver's typed accessors and checks both the value read back and what happened to the
 * file. A change can stay in the model, mark the saver as needing a save, or be written at once;
 * NeedsSave and the count of log lines tell these apart. Several tests also reach below the
 * accessors into the saver's data, to plant odd values or to see the stored form. All of them
 * start from the initial save, which the fixture loads by stepping the scene once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/text/Culture.h"
#include "game/core/ManagersScene.h"

namespace {

// The managers scene after its start-up: the initial save is loaded, nothing is written yet.
class DataSaverAccessors : public ::testing::Test {
protected:
    // The load happens in this step, so before it the accessors would not see the initial save.
    void SetUp() override { scene.Step(); }
    // Counts from the start of the capture, so tests compare it with an earlier reading instead of
    // expecting a fixed total.
    int Writes() const { return log.Count("Saving data :"); }

    // The order of these members matters: the scene's constructor creates the saver that the
    // reference below binds to.
    ManagersScene scene;
    engine::LogCapture log;
    DataSaver& saver = *DataSaver::Instance;
};

TEST_F(DataSaverAccessors, CountersAddOneAndFollowTheirPolicy) {
    struct Counter {
        const char* name;
        std::function<int(DataSaver&)> get;
        std::function<void(DataSaver&)> increase;
        // True when the increase writes the file at once. False means the model changes with
        // neither a write nor a save mark.
        bool writesNow;
    };
    const Counter counters[] = {
        {"Checkouts", &DataSaver::GetCheckouts, &DataSaver::IncreaseCheckouts, true},
        {"GameRuns", &DataSaver::GetGameRuns, &DataSaver::IncreaseGameRuns, true},
        {"StoreLevel", &DataSaver::GetStoreLevel, &DataSaver::IncreaseStoreLevel, true},
        {"TutorialStep", &DataSaver::GetTutorialStep, &DataSaver::IncreaseTutorialStep, true},
        {"StoreEnlargments", &DataSaver::GetStoreEnlargements, &DataSaver::IncreaseStoreEnlargements, true},
        {"FuelOrders", &DataSaver::GetFuelOrders, &DataSaver::IncreaseFuelOrders, true},
        {"FuelingWithoutHelp", &DataSaver::GetFuelingWithoutHelp, &DataSaver::IncreaseFuelingWithoutHelp, true},
        {"FuelingHelp", &DataSaver::GetFuelingHelp, &DataSaver::IncreaseFuelingHelp, true},
        {"WashingWithoutHelp", &DataSaver::GetWashingWithoutHelp, &DataSaver::IncreaseWashingWithoutHelp, true},
        {"WashingHelp", &DataSaver::GetWashingHelp, &DataSaver::IncreaseWashingHelp, true},
        {"ReviewAsks", &DataSaver::GetReviewAsks, &DataSaver::IncreaseReviewAsks, false},
        {"DoneOrders", &DataSaver::GetOrdersDone, [](DataSaver& s) { s.IncreaseOrders(1); }, true},
    };
    for (const Counter& c : counters) {
        int before = c.get(saver);
        int writes = Writes();
        // The count is compared around this one call, so a counter that wrote twice would fail as
        // well as one that did not write.
        c.increase(saver);
        EXPECT_EQ(c.get(saver), before + 1) << c.name;
        EXPECT_EQ(Writes() - writes, c.writesNow ? 1 : 0) << c.name;
        EXPECT_FALSE(saver.NeedsSave()) << c.name;
    }
    // Orders grow by the given amount instead of by one: 1 from the table and 3 here make 4.
    saver.IncreaseOrders(3);
    EXPECT_EQ(saver.GetOrdersDone(), 4);
}

TEST_F(DataSaverAccessors, MoneyNeverGoesBelowZeroAndPremiumSpendsFloorAtZero) {
    struct Case {
        const char* what;
        float dollars;
        std::function<void(DataSaver&)> change;
        float expectDollars;
    };
    // Both directions stop at zero: 7.5 - 10 and 7.5 + (-10) each give 0. The value is planted
    // directly in the data before each case, so the cases don't build on each other and the
    // planting adds no write to the count.
    const Case cases[] = {
        {"decrease past zero", 7.5f, [](DataSaver& s) { s.DecreaseDollars(10); }, 0.f},
        {"decrease to exactly zero", 7.5f, [](DataSaver& s) { s.DecreaseDollars(7.5f); }, 0.f},
        {"negative increase", 7.5f, [](DataSaver& s) { s.IncreaseDollars(-10); }, 0.f},
        {"increase", 7.5f, [](DataSaver& s) { s.IncreaseDollars(2.25f); }, 9.75f},
    };
    for (const Case& c : cases) {
        saver.data.Set("PlayerData", "Player", "Dollars", c.dollars);
        int writes = Writes();
        c.change(saver);
        EXPECT_FLOAT_EQ(saver.GetDollars(), c.expectDollars) << c.what;
        // A change that was cut off at zero is still written, exactly once.
        EXPECT_EQ(Writes() - writes, 1) << c.what;
    }
    saver.data.Set("PlayerData", "Player", "Dollars", 10.f);
    // Having exactly the price is enough.
    EXPECT_TRUE(saver.HasEnoughMoney(10.f));
    EXPECT_FALSE(saver.HasEnoughMoney(10.01f));

    saver.data.Set("PlayerData", "Player", "Premium", 3);
    saver.DecreasePremium(5);
    EXPECT_EQ(saver.GetPremium(), 0);
    saver.data.Set("PlayerData", "Player", "Premium", 3);
    // Unlike DecreasePremium, this adds without a floor, so 3 + (-5) gives -2.
    saver.IncreasePremium(-5);
    EXPECT_EQ(saver.GetPremium(), -2);
}

TEST_F(DataSaverAccessors, PriceMapsAreKeptPerNameAndReadBackExactly) {
    // Id 3 is used in all four maps with a different price in each, so a map that shared its
    // storage with another would return the wrong value.
    saver.SetProductPrice(3, 2.5f);
    saver.SetProductPrice(12, 0.1f);
    saver.SetFuelTypePrice(3, 1.75f);
    saver.SetGymMachineUsePrice(3, 4.f);
    saver.SetCleaningFluidPrice(3, 9.f);
    EXPECT_EQ(saver.GetProductPrice(3), 2.5f);
    EXPECT_EQ(saver.GetProductPrice(12), 0.1f);
    EXPECT_EQ(saver.GetFuelTypePrice(3), 1.75f);
    EXPECT_EQ(saver.GetGymMachineUsePrice(3), 4.f);
    EXPECT_EQ(saver.GetCleaningFluidPrice(3), 9.f);
    EXPECT_EQ(saver.GetProductPrice(99), 0.f);  // no price set

    SaveStore::StringMap prices;
    saver.data.Get("PlayerData", "Player", "ProductPrices", prices);
    // Ids and prices are both stored as text. The text must keep enough digits for the float to
    // come back exactly, as the check with 0.1 shows.
    EXPECT_EQ(*prices.Find("3"), "2.5");
    // Texts that are not numbers, and grouping, read as no price.
    prices.Put("4", "cheap");
    prices.Put("5", "2,5");
    // Spaces around the number and an exponent are accepted, so this reads as 10.
    prices.Put("6", " 1e1 ");
    // The entries were put into a local map, so it has to be set back before the getters can see
    // them.
    saver.data.Set("PlayerData", "Player", "ProductPrices", prices);
    EXPECT_EQ(saver.GetProductPrice(4), 0.f);
    EXPECT_EQ(saver.GetProductPrice(5), 0.f);
    EXPECT_EQ(saver.GetProductPrice(6), 10.f);
}

TEST_F(DataSaverAccessors, LevelMapsSkipBadPairsAndMarkOrWriteByForce) {
    int writes = Writes();
    // The last argument forces the write. Without it the change waits in the model and only the
    // save mark is set.
    saver.SaveCistern(1, 250.5f, false);
    EXPECT_TRUE(saver.NeedsSave());
    EXPECT_EQ(Writes(), writes);
    saver.SaveCleaningFluid(0, 12.f, true);
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_EQ(saver.GetCisternsStates(), (std::map<int, float>{{1, 250.5f}}));
    EXPECT_EQ(saver.GetCleaningFluidsStates(), (std::map<int, float>{{0, 12.f}}));

    SaveStore::StringMap levels;
    levels.Put("2", "10");
    levels.Put("02", "99");  // same id: the first pair wins
    levels.Put("x", "5");
    levels.Put("3", "full");
    saver.data.Set("PlayerData", "Player", "Cisterns", levels);
    // "02" is read as id 2 and loses to the earlier "2". The pairs with an unreadable id or level
    // are left out instead of being read as 0.
    EXPECT_EQ(saver.GetCisternsStates(), (std::map<int, float>{{2, 10.f}}));
}

TEST_F(DataSaverAccessors, UnlockListsAppendOnceAndTheFirstFuelIsAlwaysLicensed) {
    saver.SetLicenseUnlocked(4);
    saver.SetLicenseUnlocked(4);
    EXPECT_TRUE(saver.IsLicenseUnlocked(4));
    EXPECT_FALSE(saver.IsLicenseUnlocked(5));
    saver.SetGasPumpUpgradeUnlocked(2);
    saver.SetGasPumpUpgradeUnlocked(2);
    // The initial save already holds the starter fuel's first pump level.
    EXPECT_EQ(saver.GetUnlockedGasPumpsUpgrades(), (std::vector<int>{0, 2}));

    // Without the stored list, fuel 0 still counts as licensed, and asking about it must not
    // create the list.
    saver.data.RemoveValue("PlayerData", "Player", "FuelSupplyLicenses");
    EXPECT_TRUE(saver.IsFuelSupplyLicenseUnlocked(0));
    // The object made here only gives TryGet something to write into; the test needs just the
    // result that nothing is stored.
    EXPECT_FALSE(saver.data.TryGet("PlayerData", "Player", "FuelSupplyLicenses", *std::make_unique<SaveStore::IntList>()));
    // The first real unlock creates the list and puts fuel 0 in front, so the stored list agrees
    // with what the getter already said.
    saver.SetFuelSupplyLicenseUnlocked(2);
    SaveStore::IntList stored;
    ASSERT_TRUE(saver.data.TryGet("PlayerData", "Player", "FuelSupplyLicenses", stored));
    EXPECT_EQ(stored, (SaveStore::IntList{0, 2}));
}

TEST_F(DataSaverAccessors, RecordsAreReadChangedAndStored) {
    int writes = Writes();
    saver.SetMusicOff(true);
    saver.SetRotationSensitivity(0.4f);
    EXPECT_TRUE(saver.HasMusicOff());
    EXPECT_FALSE(saver.HasSoundOff());
    EXPECT_FLOAT_EQ(saver.GetRotationSensitivity(), 0.4f);
    EXPECT_EQ(Writes(), writes);  // settings change the model only

    saver.SaveFuelDeliveryData(3, 42.5f, true);
    // Here the last argument is true, so the delivery is written at once. The same file write also
    // carries the settings changed above, since they are in the same model.
    EXPECT_EQ(Writes(), writes + 1);
    FuelDeliveryRecord fuel = saver.GetFuelDeliveryData();
    EXPECT_EQ(fuel.IncomingDeliveryOrderId, 3);
    EXPECT_FLOAT_EQ(fuel.RemainTime, 42.5f);
    EXPECT_TRUE(fuel.TankerOnRoad);
    // Fuel and cleaning fluid deliveries are separate records, so saving one leaves the other at
    // -1.
    EXPECT_EQ(saver.GetCleaningFluidDeliveryData().IncomingDeliveryOrderId, -1);

    EXPECT_TRUE(saver.HasAds());
    saver.SetNoAds();
    EXPECT_FALSE(saver.HasAds());
    saver.SetShopOpen(true);
    EXPECT_TRUE(saver.GetShopOpen());
}

TEST_F(DataSaverAccessors, ShelvesGetTheNextIdOnceAndAreRewrittenInPlace) {
    // The starter furniture of the initial save goes: Shelf_0..4 are absent below.
    for (int i = 0; i < 5; ++i) saver.data.RemoveValue("Shelves", "Shelves", "Shelf_" + std::to_string(i));
    // The stored count is also the next free id. With 5 here, the new shelf becomes Shelf_5 and
    // the count goes to 6.
    saver.data.Set("Shelves", "Shelves", "ShelvesNumber", 5);
    ShelfRecord unit;
    // An index of -1 asks for a new id; an index of 0 or more names an existing record to replace.
    unit.FurnitureIndex = -1;
    unit.FurnitureTypeId = 8;
    unit.FurniturePosition = {1, 0, 2};
    unit.Products = {{3, 12, 0}};
    EXPECT_EQ(saver.SaveShelf(unit, false), 5);
    EXPECT_TRUE(saver.NeedsSave());
    int count = 0;
    saver.data.TryGet("Shelves", "Shelves", "ShelvesNumber", count);
    EXPECT_EQ(count, 6);

    unit.FurnitureIndex = 5;
    unit.FurniturePosition = {4, 0, 4};
    unit.Products = {};
    int writes = Writes();
    // The whole record is replaced under the same id: the new position is stored, the product list
    // becomes empty, and the count stays at 6 because no id was handed out.
    EXPECT_EQ(saver.SaveShelf(unit, true), 5);
    EXPECT_EQ(Writes(), writes + 1);
    saver.data.TryGet("Shelves", "Shelves", "ShelvesNumber", count);
    EXPECT_EQ(count, 6);
    ShelfRecord stored;
    ASSERT_TRUE(saver.data.TryGet("Shelves", "Shelves", "Shelf_5", stored));
    EXPECT_EQ(stored.FurniturePosition, glm::vec3(4, 0, 4));
    EXPECT_TRUE(stored.Products.empty());
    EXPECT_EQ(stored.FurnitureTypeId, 8);
    // Loading runs over the ids below the count and passes over the missing ones, so a gap is
    // neither an error nor an empty shelf.
    EXPECT_EQ(saver.LoadShelves().size(), 1u);  // Shelf_0..4 were never written
}

TEST_F(DataSaverAccessors, GymMachinesCountFromZeroWithoutTheirTable) {
    GymMachineRecord machine;
    machine.FurnitureIndex = -1;
    machine.UsesCountToBroke = 2;
    // The initial save has no count for machines, so the first id is 0 and the second 1.
    EXPECT_EQ(saver.SaveGymMachine(machine, false), 0);
    // Set again so that this call surely asks for a new id, whatever the call before did with the
    // record.
    machine.FurnitureIndex = -1;
    EXPECT_EQ(saver.SaveGymMachine(machine, false), 1);
    machine.FurnitureIndex = 0;
    machine.UsesCountToDirty = 1;
    saver.SaveGymMachine(machine, false);
    auto machines = saver.LoadGymMachines();
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].UsesCountToDirty, 1);
    // Rewriting machine 0 did not lose this value, because the record passed in still carried it.
    EXPECT_EQ(machines[0].UsesCountToBroke, 2);
}

TEST_F(DataSaverAccessors, BoxesAndOrdersRebuildTheirEntries) {
    std::vector<CardboxRecord> boxes(3);
    boxes[1].ProductTypeId = 9;
    saver.SaveCardboxes(boxes, false);
    EXPECT_EQ(saver.LoadCardboxes().size(), 3u);
    saver.SaveCardboxes({}, false);
    EXPECT_TRUE(saver.LoadCardboxes().empty());
    // Saving a shorter list must also remove the entries of the longer one. Only the count is left
    // here; leftover boxes would stay in the file as dead data.
    EXPECT_EQ(saver.data.ValuesOf("Cardboxes", "Cardboxes"), std::vector<std::string>{"CardboxNumber"});

    std::vector<CartEntry> lines(2);
    lines[0].productId = 4;
    lines[0].remainingOrderTime = 12.5f;
    lines[1].productType = ProductType::Furniture;
    lines[1].amount = 3;
    saver.SaveOrders(lines, true);
    // Fields come back by position in the list, so each line has different values to show that the
    // two are not mixed up.
    auto back = saver.LoadOrders();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].productId, 4);
    EXPECT_FLOAT_EQ(back[0].remainingOrderTime, 12.5f);
    EXPECT_EQ(back[1].productType, ProductType::Furniture);
    EXPECT_EQ(back[1].amount, 3);
    EXPECT_EQ(back[1].product, nullptr);  // the catalogue is not built yet
    // Going from two lines to one has to drop Order_1, as with the boxes above.
    saver.SaveOrders({lines[0]}, false);
    EXPECT_EQ(saver.data.ValuesOf("Orders", "OrdersList"), std::vector<std::string>{"Order_0"});
}

TEST_F(DataSaverAccessors, WarehouseLinesGrowShrinkAndVanish) {
    EXPECT_TRUE(saver.GetWarehouseProducts().empty());
    saver.AddWarehouseProduct(7, 4);
    saver.AddWarehouseProduct(7, 2);
    saver.AddWarehouseProduct(8, 1);
    auto lines = saver.GetWarehouseProducts();
    ASSERT_EQ(lines.size(), 2u);
    // Adding a product that is already there grows its line, 4 + 2 = 6, so two lines exist after
    // three calls.
    EXPECT_EQ(lines[0].ProductCount, 6);
    saver.RemoveWarehouseProduct(7, 3);
    EXPECT_EQ(saver.GetWarehouseProducts()[0].ProductCount, 3);
    // This takes the rest, 3 - 3 = 0, and the line disappears instead of staying with a count of
    // zero. Removing the unknown product 42 below changes nothing.
    saver.RemoveWarehouseProduct(7, 3);
    saver.RemoveWarehouseProduct(42, 1);
    lines = saver.GetWarehouseProducts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ProductId, 8);
    EXPECT_FALSE(saver.NeedsSave());
}

TEST_F(DataSaverAccessors, TheCloseTimeIsAnInstantInTheOldDateForm) {
    using namespace std::chrono;
    // Half a minute before European clocks jump at 01:00 UTC. A conversion through local time
    // could be an hour off here, so the instant must come back exactly.
    const auto when = sys_days{2026y / 3 / 29} + 0h + 59min + 30s;  // a clock change night in Europe
    saver.SaveExitTime(when);
    std::string text;
    saver.data.TryGet("PlayerData", "Player", "LastCloseTime", text);
    // Ticks since 0001-01-01 with the local-time mark: the value is negative.
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(saver.GetLastCloseTime(), when);

    // A value written by the game's first releases for 2024-01-01 00:00:00 UTC.
    saver.data.Set("PlayerData", "Player", "LastCloseTime", std::string("-8584975396854775808"));
    EXPECT_EQ(saver.GetLastCloseTime(), sys_days{2024y / 1 / 1});

    for (const char* bad : {"", "tomorrow", "12abc"}) {
        saver.data.Set("PlayerData", "Player", "LastCloseTime", std::string(bad));
        auto got = saver.GetLastCloseTime();
        // Text that is not wholly a number, "12abc" included, gives the current time, so no time
        // seems to have passed since closing. The 5 s allow for the time between the two clock
        // readings.
        EXPECT_LT(std::chrono::abs(DataSaver::Clock::now() - got), 5s) << bad;
    }
}

}  // namespace

namespace {

// Restores the device culture after a test that changes it.
struct CultureScope {
    explicit CultureScope(const char* name) { engine::Culture::SetCurrent(name); }
    ~CultureScope() { engine::Culture::ResetToDevice(); }
};

TEST_F(DataSaverAccessors, NumbersInTextsDoNotDependOnTheDevicesLanguage) {
    {
        // The values are set while the device uses a decimal comma, yet the stored texts checked
        // below must have a point. Otherwise a save made on one device would read differently on
        // another.
        CultureScope polish("pl-PL");
        saver.SetProductPrice(1, 2.5f);
        saver.SaveCistern(0, 1234.5f, false);
    }
    SaveStore::StringMap prices, levels;
    saver.data.Get("PlayerData", "Player", "ProductPrices", prices);
    saver.data.Get("PlayerData", "Player", "Cisterns", levels);
    EXPECT_EQ(*prices.Find("1"), "2.5");
    EXPECT_EQ(*levels.Find("0"), "1234.5");
    // The same stored text must give the same number under comma and point cultures alike.
    for (const char* device : {"en-US", "pl-PL", "de-DE"}) {
        CultureScope scope(device);
        EXPECT_EQ(saver.GetProductPrice(1), 2.5f) << device;
        EXPECT_EQ(saver.GetCisternsStates().at(0), 1234.5f) << device;
    }

    // Texts an older build wrote with a decimal comma: read on a comma device, never as 25.
    prices.Put("2", "2,5");
    saver.data.Set("PlayerData", "Player", "ProductPrices", prices);
    levels.Put("1", "10,25");
    saver.data.Set("PlayerData", "Player", "Cisterns", levels);
    {
        CultureScope polish("pl-PL");
        EXPECT_EQ(saver.GetProductPrice(2), 2.5f);
        EXPECT_EQ(saver.GetCisternsStates().at(1), 10.25f);
    }
    {
        CultureScope english("en-US");
        // On a point device the comma text is not a number. A price then reads as 0, while a level
        // is left out of the map altogether, so the two need different checks.
        EXPECT_EQ(saver.GetProductPrice(2), 0.f);
        EXPECT_EQ(saver.GetCisternsStates().count(1), 0u);
    }
}

}  // namespace
