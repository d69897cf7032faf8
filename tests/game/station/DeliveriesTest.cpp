/*
 * Plays deliveries through a running station scene: a save is written to slot 0, the scene is
 * launched from it, and simulated time is stepped while the order managers, the trucks and the
 * saver are compared. An order passes through two stages, a countdown and then a truck on the
 * road, and it stays set until the unloading is done. The fuel tests share a fixture that owns the
 * scene, while the cleaning fluid test builds its own. The save has to be written before the
 * launch, because pending deliveries and levels are restored there.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/station/CleaningFluidOrderData.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelOrderStatus.h"
#include "game/station/FuelOrderTimeElement.h"
#include "game/station/StationScene.h"
#include "game/station/Tanker.h"
#include "game/station/WashingStation.h"

namespace {

// Yields one JSON member without enclosing braces, so it can be joined to other members with a
// comma. The float is written with six decimals, 42 becoming 42.000000.
std::string FuelRecord(int id, float remain, bool onRoad) {
    return R"("FuelDelivery": {"$type": "FuelDeliveryRecord", "IncomingDeliveryOrderId": )" + std::to_string(id) +
           R"(, "RemainTime": )" + std::to_string(remain) + R"(, "TankerOnRoad": )" + (onRoad ? "true" : "false") + "}";
}

class FuelDelivery : public ::testing::Test {
protected:
    // Call this before touching the managers. The values are bare JSON members, as FuelRecord
    // returns them.
    void Start(const std::string& values) {
        s.WriteSlot(0, StationScene::Save(values));
        s.Launch();
    }
    FuelOrderData* Order(int id) { return s.supply().FuelSuppliesMap.at(id); }
    // Both parts are needed: TankerOnRoad is also false during the countdown, and the order stays
    // set while the truck drives and unloads. It is true before an order is placed too, so wait on
    // it only after one has begun.
    bool Unloaded() { return !s.fuelOrders().FuelOrderData && !s.fuelOrders().TankerOnRoad; }
    StationScene s;
};

// Ordered, truck on its way, unloading, done: each step saved, the cistern gauge rises once.
TEST_F(FuelDelivery, AnOrderCountsDownThenATruckBringsItToTheCistern) {
    Start(R"("Cisterns": {"0": "350"}, "FuelOrders": 0)");
    FuelOrdersManager& orders = s.fuelOrders();
    int started = 0, ended = 0;
    orders.OnOrderStarted.Subscribe(&s.saver(), [&] { ++started; });
    // Fires when the countdown ends and the truck leaves, not when the fuel arrives.
    orders.OnOrderEnded.Subscribe(&s.saver(), [&] { ++ended; });

    orders.StartFuelOrder(Order(0));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(orders.HasActiveOrder());
    // No step has run since the order started, so the whole seconds can be compared exactly. The 7
    // second wait below covers the longer of the two.
    EXPECT_TRUE(orders.RemainTime == 5.f || orders.RemainTime == 6.f) << "the first truck comes at once: " << orders.RemainTime;
    EXPECT_EQ(s.saver().GetFuelDeliveryData().IncomingDeliveryOrderId, 0);
    // rfind with position 0 is a prefix test, leaving the text after the label unchecked.
    EXPECT_EQ(FuelOrderTimeElement::Describe().rfind(LocalizationManager::GetLocalizedString("UI_NEXT_DELIVERY"), 0), 0u);

    ASSERT_TRUE(s.StepUntil([&] { return orders.TankerOnRoad; }, 7.f));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.saver().GetFuelOrders(), 1);
    EXPECT_TRUE(s.saver().GetFuelDeliveryData().TankerOnRoad);
    ASSERT_EQ(s.trucks().tankers.size(), 1u);
    Tanker* truck = s.trucks().tankers[0].Get();
    EXPECT_TRUE(s.trucks().HasAnyTankerIncomingOrTankingCistern());
    EXPECT_EQ(FuelOrderTimeElement::Describe(), LocalizationManager::GetLocalizedString("UI_SUPPLIER_ON_THE_WAY"));

    FuelCistern* cistern = s.CisternOf(s.Petrol());
    ASSERT_TRUE(s.StepUntil([&] { return cistern->isFilling; }, 30.f)) << "the truck reaches the cistern";
    EXPECT_EQ(truck->State, TankerState::Tanking);
    EXPECT_FLOAT_EQ(cistern->FillAmount(), 350.f) << "the level changes when the unloading is done";
    // Five seconds bring the gauge to about half, so unloading takes about ten, and the 6 second
    // wait below covers the rest.
    s.StepSeconds(5.f);
    EXPECT_NEAR(cistern->progressor->ImageFill->fillAmount(), 0.5f, 0.05f) << "the gauge shows the unloading";

    ASSERT_TRUE(s.StepUntil([&] { return Unloaded(); }, 6.f));
    EXPECT_FLOAT_EQ(cistern->FillAmount(), 450.f);
    EXPECT_EQ(truck->State, TankerState::MovingOutCity);
    EXPECT_FALSE(s.trucks().HasAnyTankerIncomingOrTankingCistern());
    EXPECT_EQ(FuelOrderTimeElement::Describe(), LocalizationManager::GetLocalizedString("UI_NO_INCOMING_DELIVERY"));
    // The level and the finished delivery are in the same written file.
    const std::string file = s.NewestSlotText();
    EXPECT_NE(file.find(R"("0": "450")"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("IncomingDeliveryOrderId": -1)"), std::string::npos);

    ASSERT_TRUE(s.StepUntil([&] { return s.trucks().tankers.empty(); }, 20.f)) << "the truck drives off and is gone";
    // One more step before the lookup lets a removal that is deferred to the next step pass as
    // well.
    s.Step();
    EXPECT_EQ(s.world->Find("Station/[Station Managers]/Fuel Truck"), nullptr);
}

TEST_F(FuelDelivery, ALaterOrderUsesItsRangeAndSavesItsCountdownEveryTenSeconds) {
    // With three orders already counted, the quick first delivery does not apply.
    Start(R"("FuelOrders": 3)");
    FuelOrdersManager& orders = s.fuelOrders();
    orders.StartFuelOrder(Order(0));
    EXPECT_GE(orders.RemainTime, Order(0)->minDeliveryTime);
    EXPECT_LE(orders.RemainTime, Order(0)->maxDeliveryTime);
    const float first = orders.RemainTime;
    s.StepSeconds(9.f);
    EXPECT_FLOAT_EQ(s.saver().GetFuelDeliveryData().RemainTime, first) << "not saved yet";
    // Eleven seconds have now run: the saved value dates from second 10, while the live one is a
    // second further on. This needs a delivery time above 11 seconds.
    s.StepSeconds(2.f);
    EXPECT_NEAR(s.saver().GetFuelDeliveryData().RemainTime, first - 10.f, 0.1f) << "saved once 10 s had run";
    EXPECT_NEAR(orders.RemainTime, first - 11.f, 0.1f);
}

// A rewarded payout or a premium click that comes after the countdown has ended must not send a
// second truck with the same fuel, nor charge for one.
TEST_F(FuelDelivery, ASpeedUpAfterTheTruckLeftSendsNoSecondTruck) {
    Start(R"("FuelOrders": 3)");
    FuelOrdersManager& orders = s.fuelOrders();
    orders.StartFuelOrder(Order(0));
    // Ends the countdown at once, without a step, which raises the order count from 3 to 4.
    orders.SpeedupCurrentOrder();
    EXPECT_TRUE(orders.TankerOnRoad);
    EXPECT_EQ(s.saver().GetFuelOrders(), 4);
    orders.SpeedupCurrentOrder();
    orders.EndCurrentOrder();
    EXPECT_EQ(s.trucks().tankers.size(), 1u);
    EXPECT_EQ(s.saver().GetFuelOrders(), 4);

    auto* panel = s.world->CreateGameObject("panel")->AddComponent<FuelOrderStatus>();
    s.Step(2);
    const int premium = s.saver().GetPremium();
    // A price of zero would let the check below pass even if the click charged.
    panel->premiumVal = 1;
    panel->OnSpeedUpPremiumClick();
    EXPECT_EQ(s.saver().GetPremium(), premium) << "no premium for a truck already on its way";
    EXPECT_EQ(s.trucks().tankers.size(), 1u);
}

TEST_F(FuelDelivery, APremiumSpeedUpCostsOneUnitPerStartedHalfMinute) {
    EXPECT_EQ(FuelOrderStatus::PremiumPriceFor(61.f), 3);
    EXPECT_EQ(FuelOrderStatus::PremiumPriceFor(29.f), 1);
    // A full half minute opens the next unit: 29 gives 1, 30 gives 2 and 61 gives 3. A remainder
    // close to zero costs nothing.
    EXPECT_EQ(FuelOrderStatus::PremiumPriceFor(30.f), 2);
    EXPECT_EQ(FuelOrderStatus::PremiumPriceFor(0.005f), 0);

    Start(R"("FuelOrders": 3)");
    auto* panel = s.world->CreateGameObject("panel")->AddComponent<FuelOrderStatus>();
    panel->speedUpButtonsGroup = s.world->CreateGameObject("buttons");
    s.Step(2);
    EXPECT_FALSE(panel->speedUpButtonsGroup->activeSelf()) << "nothing ordered: no buttons";
    s.fuelOrders().StartFuelOrder(Order(0));
    // Replaces the drawn time with a known one. Render then updates the price with no step in
    // between, so it is worked out from exactly 61 seconds.
    s.fuelOrders().RemainTime = 61.f;
    panel->Render();
    EXPECT_TRUE(panel->speedUpButtonsGroup->activeSelf());
    EXPECT_EQ(panel->premiumVal, 3);
    const int before = s.saver().GetPremium();
    panel->OnSpeedUpPremiumClick();
    EXPECT_EQ(s.saver().GetPremium(), before - 3);
    EXPECT_TRUE(s.fuelOrders().TankerOnRoad);
    panel->Render();
    EXPECT_FALSE(panel->speedUpButtonsGroup->activeSelf()) << "the truck is on its way";
}

TEST_F(FuelDelivery, QuittingWhileTheTruckUnloadsSendsItAgainAndItDeliversOnce) {
    // The state saved between departure and the end of unloading: the order is already counted,
    // but the cistern still holds its old 100.
    Start(std::string(R"("Cisterns": {"0": "100"}, "FuelOrders": 1, )") + FuelRecord(0, 0.f, true));
    ASSERT_EQ(s.trucks().tankers.size(), 1u) << "a new truck is on its way at start-up";
    EXPECT_TRUE(s.fuelOrders().TankerOnRoad);
    ASSERT_TRUE(s.StepUntil([&] { return Unloaded(); }, 40.f));
    EXPECT_FLOAT_EQ(s.CisternOf(s.Petrol())->FillAmount(), 200.f);
    EXPECT_EQ(s.saver().GetFuelOrders(), 1) << "the truck sent again is not counted again";
    // A record left pending would send another truck here and lift the level from 200 towards 300.
    s.Relaunch();
    EXPECT_FLOAT_EQ(s.CisternOf(s.Petrol())->FillAmount(), 200.f);
    EXPECT_TRUE(s.trucks().tankers.empty());
}

// The first fields describe the saved record, the last three the expected result. Cases are filled
// by position, and three bools stand side by side, so a swapped pair still compiles.
struct RestoreCase {
    const char* what;
    int id;
    float remain;
    bool onRoad;
    bool pending;   // an order is set after the start-up
    bool truck;     // a truck was sent
    int savedId;    // the record after the start-up
};

// The second base supplies GetParam, while Start and the scene come from the fuel fixture.
class FuelRestore : public FuelDelivery, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(FuelRestore, ThePendingDeliveryComesBackFromTheSave) {
    const RestoreCase& c = GetParam();
    Start(std::string(R"("FuelOrders": 2, )") + FuelRecord(c.id, c.remain, c.onRoad));
    EXPECT_EQ(s.fuelOrders().FuelOrderData != nullptr, c.pending) << c.what;
    EXPECT_EQ(!s.trucks().tankers.empty(), c.truck) << c.what;
    EXPECT_EQ(s.saver().GetFuelDeliveryData().IncomingDeliveryOrderId, c.savedId) << c.what;
    // With a truck on the road there is no countdown left to compare.
    if (c.pending && !c.onRoad) {
        EXPECT_NEAR(s.fuelOrders().RemainTime, c.remain, 0.1f) << "counts on from the saved time";
    }
}

// Tests are named by index because the descriptions contain spaces, which test names may not. The
// unknown id 99 is marked as on the road, yet sends no truck and its record is reset to -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FuelRestore,
    ::testing::Values(RestoreCase{"nothing pending", -1, 0.f, false, false, false, -1},
                      RestoreCase{"counting down", 2, 42.f, false, true, false, 2},
                      RestoreCase{"truck on the way", 1, 0.f, true, true, true, 1},
                      RestoreCase{"an order that no longer exists is dropped", 99, 0.f, true, false, false, -1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FluidDelivery, ATruckBringsFluidToABayInUseAndTheStockIsClamped) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("CleaningFluidsStates": {"0": "150"})"));
    s.Launch();
    // The second bay closed: the truck must not unload where no car washes.
    ASSERT_EQ(s.wash().washingStations.size(), 2u);
    WashingStation* open = s.wash().washingStations.at(0).Get();
    s.wash().washingStations.at(1)->gameObject()->SetActive(false);
    // Repeated because one draw could hit the open bay by luck; at even odds, eight draws would
    // miss a closed bay that was still eligible once in 256.
    for (int draw = 0; draw < 8; ++draw) EXPECT_EQ(s.wash().GetWashingStationForDelivery(), open);

    CleaningFluidOrdersManager& orders = s.fluidOrders();
    ASSERT_EQ(orders.CleaningFluidOrdersData().size(), 1u);
    orders.StartOrder(orders.CleaningFluidOrdersData()[0]);
    EXPECT_GE(orders.RemainTime, orders.CleaningFluidOrdersData()[0]->minDeliveryTime) << "no quick first fluid order";
    int filled = 0;
    WashingStationsManager::WashingStationEndFilling.Subscribe(&s.saver(), [&] { ++filled; });
    orders.SpeedupCurrentOrder();
    ASSERT_EQ(s.trucks().washingStationFillers.size(), 1u);
    // The bay is already fixed when the truck is sent, not on arrival.
    EXPECT_EQ(s.trucks().washingStationFillers[0]->washingStation.Get(), open);
    EXPECT_TRUE(s.saver().GetCleaningFluidDeliveryData().TankerOnRoad);
    ASSERT_TRUE(s.StepUntil([&] { return !orders.TankerOnRoad; }, 60.f));
    EXPECT_FLOAT_EQ(s.wash().GetCleaningFluidAmount(0), 200.f) << "150 + 100 stops at the capacity";
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(s.saver().GetCleaningFluidDeliveryData().IncomingDeliveryOrderId, -1);
    // The one truck counted below is the finished one, still listed after unloading.
    orders.SpeedupCurrentOrder();
    EXPECT_EQ(s.trucks().washingStationFillers.size(), 1u) << "nothing pending: nothing sent";
}

}  // namespace
