/*
 * Drives client cars through the loaded game scene and checks how they move, which target they are
 * given and when new ones appear. A test writes a save, launches the scene and then either places
 * a car on a pump's path by hand or asks the client manager for one. Simulated time moves in fixed
 * 1/60 s frames, so positions and pauses can be compared with narrow bounds. The spawner's car
 * list is the shared state: its length tells whether a car was created, and its last element is
 * the newest car.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/scene/RotatingObject.h"
#include "game/station/ClientCar.h"
#include "game/station/StationScene.h"
#include "game/station/WashingStation.h"
#include "game/store/StoreClient.h"

namespace {

class Vehicles : public ::testing::Test {
protected:
    // `values` is a JSON fragment placed among the saved player values, such as
    // "GasPumpsUpgrades": [0]. The slot has to be written before Launch, which loads the scene
    // that starts from it. The return type is void because ASSERT_NE cannot be used in a function
    // that returns a value.
    void Start(const std::string& values, int storeLevel = 0) {
        s.WriteSlot(0, StationScene::Save(values, storeLevel));
        s.Launch();
        spawner = s.cars().ClientCarSpawner.Get();
        ASSERT_NE(spawner, nullptr);
    }
    // A wall on the vehicles' layer across the road at x.
    engine::GameObject* Wall(float x, float z) {
        engine::GameObject* g = s.world->CreateGameObject("roadblock");
        g->SetLayer(engine::LayerMask::NameToLayer("Vehicle"));
        g->transform()->SetPosition({x, 1.f, z});
        // Centred on y = 1 with height 2, the box spans 0 to 2, and its 6 m along z reach 3 m to
        // either side of the given point. For a wall at x = -10 the near face is at -10.25.
        g->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2.f, 6.f});
        return g;
    }
    // A new client car bound for the pump, already driving in.
    ClientCar* DriveTo(GasPump* pump) {
        // The target goes in through the context, so Initialize has to come before
        // StartMoveToTarget. The pump counts as occupied from here on, long before the car reaches
        // it. Returns nullptr when the spawner gives no car.
        ClientCar::Context context;
        context.TargetGasPump = pump;
        ClientCar* car = spawner->SpawnRandomClientCar();
        if (!car) return nullptr;
        car->Initialize(context);
        car->StartMoveToTarget();
        return car;
    }
    StationScene s;
    // Not owned here. Start looks it up after the launch, because Launch replaces the whole world.
    ClientCarSpawner* spawner = nullptr;
};

TEST_F(Vehicles, ACarDrivesItsPathStopsForAnObstacleAndDrivesOnWhenItClears) {
    Start(R"("GasPumpsUpgrades": [0])");
    GasPump* pump = s.Pump("Pump P0");
    ClientCar* car = DriveTo(pump);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(pump->isOccupied);
    s.Step(2);
    const glm::vec3 start = pump->InSpline->EvaluatePosition(0.f);
    EXPECT_LT(glm::distance(car->transform()->position(), start), 0.5f);
    auto wheels = car->GetComponentsInChildren<RotatingObject>();
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_TRUE(wheels[0]->IsEnabled()) << "wheels turn while it drives";

    // Placed in the lane ahead of the car, which drives towards growing x. A stop between -16 and
    // -10 therefore means that it halted short of the wall.
    engine::GameObject* wall = Wall(-10.f, -13.f);
    s.StepSeconds(5.f);
    const float stoppedAt = car->transform()->position().x;
    EXPECT_LT(stoppedAt, -10.f);
    EXPECT_GT(stoppedAt, -16.f) << "it stopped in front of the wall, not long before";
    EXPECT_FALSE(wheels[0]->IsEnabled());
    s.StepSeconds(1.f);
    // Exact equality on purpose: a waiting car must not creep forward at all.
    EXPECT_FLOAT_EQ(car->transform()->position().x, stoppedAt);

    engine::Destroy(wall);
    s.StepSeconds(0.1f);
    // Together with the 0.1 s before it, this makes 2.2 s, just over one 2 s recheck, with a
    // little time left to cover the half metre.
    s.StepSeconds(2.1f);
    EXPECT_GT(car->transform()->position().x, stoppedAt + 0.5f) << "drives on by itself within the 2 s recheck";
    ASSERT_TRUE(s.StepUntil([&] { return car->HasArrived(); }, 20.f));
    EXPECT_LT(glm::distance(car->transform()->position(), pump->InSpline->EvaluatePosition(pump->InSpline->Length())), 0.1f);
    EXPECT_FALSE(car->CheckObstacles());

    // The driver gets out to serve itself; the car keeps the pump until its driver is back.
    ASSERT_NE(car->Driver(), nullptr);
    EXPECT_TRUE(car->Driver()->gameObject()->activeSelf());
    s.StepSeconds(10.f);
    EXPECT_TRUE(pump->isOccupied);
    EXPECT_EQ(spawner->ClientCarCount(), 1);
}

// A car on its way in stops for the player standing in its lane instead of driving into them, and
// drives on once the player has stepped aside.
TEST_F(Vehicles, ACarStopsForThePlayerInItsWay) {
    Start(R"("GasPumpsUpgrades": [0])");
    ClientCar* car = DriveTo(s.Pump("Pump P0"));
    ASSERT_NE(car, nullptr);
    engine::Transform* player = PlayerManager::Instance->PlayerObject()->transform();
    // The same point in the lane where the other test puts its wall; moving to z = -20 later takes
    // the player 7 m sideways out of it.
    player->SetPosition({-10.f, 0.05f, -13.f});
    s.StepSeconds(5.f);
    const float stoppedAt = car->transform()->position().x;
    EXPECT_LT(stoppedAt, -10.f);
    EXPECT_GT(stoppedAt, -16.f) << "it stopped in front of the player";
    player->SetPosition({-10.f, 0.05f, -20.f});
    s.StepSeconds(2.5f);
    EXPECT_GT(car->transform()->position().x, stoppedAt + 0.5f);
}

// A mask that covers the vehicle's own layer must not stop it for good on its own body.
TEST_F(Vehicles, AVehicleIsNoObstacleToItself) {
    Start(R"("GasPumpsUpgrades": [0])");
    ClientCar* car = spawner->SpawnRandomClientCar();
    // A precondition: if the mask left out the car's own layer, the check below would pass without
    // proving anything.
    ASSERT_TRUE(car->obstaclesMask.Contains(car->gameObject()->layer()));
    car->startCheckObstaclesPoint->SetLocalPosition({0.f, 0.8f, 0.f});  // box inside its own body
    EXPECT_FALSE(car->HasObstacleAhead());
}

TEST_F(Vehicles, QueuedCarsStopBehindTheCarAtTheirPump) {
    Start(R"("GasPumpsUpgrades": [0])");
    GasPump* pump = s.Pump("Pump P0");
    ClientCar::Context context;
    context.TargetGasPump = pump;
    ClientCar* first = spawner->SpawnRandomClientCar();
    first->Initialize(context);
    first->StartMoveToTarget();
    // Both cars enter at the start of the same path, so the first needs a head start to clear it
    // before the second is placed there.
    s.StepSeconds(2.f);
    ClientCar* second = spawner->SpawnRandomClientCar();
    second->Initialize(context);
    second->StartMoveToTarget();
    ASSERT_TRUE(s.StepUntil([&] { return first->HasArrived(); }, 20.f));
    s.StepSeconds(3.f);
    EXPECT_FALSE(second->HasArrived());
    const float gap = glm::distance(first->transform()->position(), second->transform()->position());
    EXPECT_GT(gap, 3.f) << "no car drives into the one ahead";
    EXPECT_LT(gap, 9.f) << "it waits right behind";
    EXPECT_TRUE(pump->isOccupied);
}

struct ChoiceCase {
    const char* what;
    const char* upgrades;
    std::vector<std::string> busy;  // pumps taken before the choice
    int carsInPlay;      // cars already in the spawner's list
    bool created;
    const char* target;  // the pump's name, "bay", or "" for none
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class ClientChoice : public Vehicles, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ClientChoice, SendsTheCarToTheBestFreePumpOrQueuesWhileThereIsRoom) {
    const ChoiceCase& c = GetParam();
    Start(std::string(R"("GasPumpsUpgrades": )") + c.upgrades);  // a closed store: no car comes by itself
    s.cars().forceOnlyGasFueling = true;
    // Marks the pump as taken without creating a car, so the number of busy pumps and the length
    // of the car list can be set independently.
    for (const std::string& name : c.busy) s.Pump(name)->SetIncomingClientCar();
    for (int i = 0; i < c.carsInPlay; ++i) spawner->SpawnRandomClientCar();
    const int before = spawner->ClientCarCount();

    EXPECT_EQ(s.cars().TryGenerateNewClient(), c.created) << c.what;
    EXPECT_EQ(spawner->ClientCarCount(), before + (c.created ? 1 : 0));
    // With no car created the last list element would be an older car, or the list would be empty
    // as in the first case.
    if (!c.created) return;
    ClientCar* car = spawner->ClientCars().back();
    ASSERT_NE(car->TargetGasPump(), nullptr);
    EXPECT_EQ(car->TargetGasPump()->gameObject()->name(), c.target) << c.what;
}

// Upgrades 0 and 2 give two pumps. With both busy, 1 or 2 cars in play still let another one queue
// at the higher-level Pump P1, while 3 exceed the pump count and the request is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientChoice,
    ::testing::Values(ChoiceCase{"no pump, no car", "[]", {}, 0, false, ""},
                      ChoiceCase{"the highest free level wins", "[0, 2]", {}, 0, true, "Pump P1"},
                      ChoiceCase{"the free one when the best is taken", "[0, 2]", {"Pump P1"}, 1, true, "Pump P0"},
                      ChoiceCase{"all busy, room in the queue", "[0, 2]", {"Pump P0", "Pump P1"}, 1, true, "Pump P1"},
                      ChoiceCase{"all busy, as many cars as pumps still queue", "[0, 2]", {"Pump P0", "Pump P1"}, 2, true, "Pump P1"},
                      ChoiceCase{"all busy and more cars than pumps", "[0, 2]", {"Pump P0", "Pump P1"}, 3, false, ""}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Vehicles, AboutHalfTheClientsGoToAnAvailableBayAndNoneWithTheOverride) {
    Start(R"("GasPumpsUpgrades": [0], "CleaningFluidsStates": {"0": "100"})");
    WashingStation* bay = s.wash().washingStations.at(0).Get();
    ASSERT_TRUE(bay->IsAvailable());
    engine::Random::InjectFloats({0.2f});  // below one half: the wash
    ASSERT_TRUE(s.cars().TryGenerateNewClient());
    ClientCar* washed = spawner->ClientCars().back();
    WashingStation* washedAt = washed->TargetWashingStation();
    ASSERT_NE(washedAt, nullptr) << "one of the bays";
    EXPECT_FALSE(washedAt->IsAvailable()) << "the bay is taken";
    spawner->DestroyClientCar(washed);
    // Frees the bay again, so that the missing wash target below comes from the override and not
    // from this bay being taken.
    washedAt->Release();

    s.cars().forceOnlyGasFueling = true;
    for (int i = 0; i < 3; ++i) {
        // With a single pump the queue can fill up before three cars are made; a refusal then ends
        // the loop without failing the test.
        if (!s.cars().TryGenerateNewClient()) break;
        EXPECT_EQ(spawner->ClientCars().back()->TargetWashingStation(), nullptr);
    }
}

// The store level stays at Start's default of 0. The direct question about fueling help is
// answered no, yet the car sent to the pump still carries the request, because the saved counters
// make the lesson due.
TEST_F(Vehicles, NoClientNeedsHelpAtTheFirstStoreLevelUnlessTheFuelingLessonIsDue) {
    Start(R"("GasPumpsUpgrades": [0], "FuelingWithoutHelp": 5, "FuelingHelp": 0)");
    EXPECT_FALSE(s.cars().GetClientNeedHelp(HelpTypes::WithFueling));
    ASSERT_TRUE(s.cars().TrySpawnCarGoingToGasPump(s.Pump("Pump P0"), engine::Color{}, false));
    ClientCar* car = spawner->ClientCars().back();
    EXPECT_TRUE(car->context.ClientNeedHelp) << "after five self-service fuelings the next client asks for help";
    EXPECT_TRUE(car->context.RequiredHelp);
}

TEST_F(Vehicles, TheSpawnTickWaitsForTheGameTheOpenStoreAndItsPause) {
    Start(R"("ShopOpened": true, "GasPumpsUpgrades": [0, 2])");
    ClientCarManager& cars = s.cars();
    cars.forceOnlyGasFueling = true;
    EXPECT_TRUE(cars.allowSpawning);
    ASSERT_TRUE(s.StepUntil([&] { return spawner->ClientCarCount() == 1; }, 0.5f)) << "the first car comes as soon as the game runs";
    const float pause = cars.nextSpawnTimeout;
    EXPECT_GE(pause, cars.BaseSpawnTime);
    EXPECT_LE(pause, cars.BaseSpawnTime + cars.RandomSpawnTime);
    const float first = cars.lastClientSpawnTime;
    EXPECT_GE(first, 0.f);
    // Stops about a second short of the pause, and the 1.5 s that follow end about half a second
    // past it. The second spawn must fall in that window, within 0.05 s or three frames of first +
    // pause.
    s.StepSeconds(pause - 1.f);
    EXPECT_EQ(cars.lastClientSpawnTime, first) << "no second car during the pause";
    s.StepSeconds(1.5f);
    EXPECT_NEAR(cars.lastClientSpawnTime, first + pause, 0.05f) << "the next one right after it";
}

// The all-zero colour has to reach both the car's context and the material its body is drawn with.
TEST_F(Vehicles, AnEmptyColourListPaintsCarsWithTheDefaultColour) {
    Start(R"("GasPumpsUpgrades": [0])");
    spawner->Colors.clear();
    ASSERT_TRUE(s.cars().TryGenerateNewClient());
    ClientCar* car = spawner->ClientCars().back();
    EXPECT_EQ(car->context.CarColor, (engine::Color{0.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(car->BodyRenderer()->sharedMaterial()->color, (engine::Color{0.f, 0.f, 0.f, 0.f}));
}

}  // namespace
