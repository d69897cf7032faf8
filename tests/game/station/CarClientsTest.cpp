#include <gtest/gtest.h>

#include <string>

#include "game/station/ClientCar.h"
#include "game/station/StationScene.h"

namespace {

struct SelfServiceCase {
    const char* what;
    float fill;
    bool takes;
    float taken;  // 0: anything from 6 to 19 units
};

class SelfService : public ::testing::TestWithParam<SelfServiceCase> {};

// A self-service client at the pump takes whole units the cistern holds, priced at the pump's price.
TEST_P(SelfService, TakesWholeUnitsFromTheCisternAtTheSellPrice) {
    const SelfServiceCase& c = GetParam();
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "FuelTypesPrices": {"0": "2.50"})"));
    s.Launch();
    FuelCistern* cistern = s.CisternOf(s.Petrol());
    cistern->SetFillAmount(c.fill, false);
    const int before = s.saver().GetFuelingWithoutHelp();

    ClientCar::Context context;
    context.TargetGasPump = s.Pump("Pump P0");
    ClientCar* car = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    car->Initialize(context);
    car->StartMoveToTarget();
    ASSERT_TRUE(s.StepUntil([&] { return car->HasArrived(); }, 30.f)) << c.what;

    EXPECT_EQ(car->WantedFuelType(), s.Petrol());
    EXPECT_EQ(car->WantedCistern(), cistern);
    if (!c.takes) {
        EXPECT_FLOAT_EQ(car->FueledFuelAmount(), 0.f) << c.what;
        EXPECT_EQ(s.saver().GetFuelingWithoutHelp(), before) << "nothing taken, nothing counted";
        EXPECT_FLOAT_EQ(cistern->FillAmount(), c.fill);
        return;
    }
    const float taken = car->FueledFuelAmount();
    if (c.taken > 0.f) EXPECT_FLOAT_EQ(taken, c.taken) << c.what;
    else {
        EXPECT_GE(taken, 6.f);
        EXPECT_LE(taken, 19.f);
    }
    EXPECT_EQ(car->FuelUpFuelType(), s.Petrol());
    EXPECT_FLOAT_EQ(car->FueledFuelPrice(), taken * 2.5f);
    EXPECT_EQ(s.saver().GetFuelingWithoutHelp(), before + 1);
    EXPECT_NEAR(cistern->FillAmount(), c.fill - taken, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfService,
                         ::testing::Values(SelfServiceCase{"4.7 units: takes 4", 4.7f, true, 4.f},
                                           SelfServiceCase{"0.5 units: takes nothing", 0.5f, false, 0.f},
                                           SelfServiceCase{"empty", 0.f, false, 0.f},
                                           SelfServiceCase{"full: its wish", 500.f, true, 0.f}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(SelfServiceAmount, IsTheWishCutToTheWholeUnitsThere) {
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 4.7f), 4.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 100.f), 12.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, -1.f), 0.f);
}

}  // namespace
