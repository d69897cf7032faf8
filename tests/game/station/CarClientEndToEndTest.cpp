#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/core/PlayerManager.h"
#include "game/player/FuelingPistolTool.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/station/ClientCar.h"
#include "game/station/FuelFiller.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/station/StationScene.h"
#include "game/store/Environment.h"
#include "game/store/PaymentObject.h"
#include "game/store/StoreClient.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/MainUIManager.h"
#include "support/PointerDriver.h"

namespace {

// The whole road of a helped car client, played through the mouse and the touch screen: a car
// comes to the pump, its driver asks for help, the player takes the pistol at the pump, opens
// the flap and plugs the pistol in, holds the refuel button to the driver's wish and finishes,
// taps the cash the driver holds out, and the car drives off; the takings are in the saved file.
TEST(CarClientEndToEnd, APlayerFuelsAWaitingCarToTheWishAndThePaymentIsSaved) {
    engine::Screen::SetSize(1280, 720);
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "FuelTypesPrices": {"0": "2.50", "1": "2.00"})", 1));
    s.Launch();
    engine::InputSystem& devices = s.world->GetSystem<engine::InputSystem>();
    PointerDriver finger(*s.world);
    PlayerObject& player = *PlayerManager::Instance->PlayerObject();
    InteractionSystem& hands = *InteractionSystem::Instance;
    MainUIManager& ui = *GameManager::Instance->mainUIManager;

    auto standAndLook = [&](glm::vec3 at, glm::vec3 point) {
        player.transform()->SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        s.Step();
        player.CameraTransform()->LookAt(point);
        s.Step();
    };
    auto click = [&] {
        devices.mouse().SetPosition({engine::Camera::screenWidth() / 2.f, engine::Camera::screenHeight() / 2.f});
        devices.mouse().Press(engine::MouseButton::Left);
        s.Step();
        devices.mouse().Release(engine::MouseButton::Left);
        s.Step();
    };
    auto aimedAt = [&](Interactable* target) {
        return s.StepUntil([&] { return hands.toInteract.Get() == target; }, 1.f);
    };

    // Every fueling client of this run needs help; the store opens and the first car comes.
    s.cars().forceOnlyGasFueling = true;
    s.cars().forceNeedFuelingHelp = true;
    Environment::Instance->SetSupermarketOpen(true);
    ClientCar* car = nullptr;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            auto cars = s.cars().ClientCarSpawner->ClientCars();
            car = cars.empty() ? nullptr : cars.front();
            return car && car->IsWaitingForHelp();
        },
        90.f))
        << "a car comes and its driver waits for help";
    engine::Ref<ClientCar> carRef = car;
    GasPump* pump = car->TargetGasPump();
    ASSERT_NE(pump, nullptr);
    StoreClient* driver = car->Driver();
    ASSERT_NE(driver, nullptr);

    // The help toast shows and goes; then the pistol from the pump.
    EXPECT_TRUE(ui.ClientNeedHelpInfo->IsVisible() || ui.ClientNeedHelpInfo->IsShowing());
    s.StepSeconds(MainUIManager::kHelpToastSeconds + 0.5f);
    const glm::vec3 p = pump->transform()->position();
    const glm::vec3 toCar = glm::normalize(glm::vec3(car->transform()->position().x - p.x, 0.f, car->transform()->position().z - p.z));
    standAndLook(p - toCar * 1.6f + glm::vec3(0.f, 0.05f, 0.f), p + glm::vec3(0.f, 1.f, 0.f));
    ASSERT_TRUE(aimedAt(pump)) << "the aim does not rest on the pump";
    click();
    ASSERT_NE(dynamic_cast<FuelingPistolTool*>(player.CurrentTool()), nullptr) << "the player holds the pistol";

    // The flap: one tap opens it, the next plugs the pistol in.
    FuelFiller* filler = car->fuelFiller.Get();
    const glm::vec3 f = filler->transform()->position();
    const glm::vec3 out = glm::normalize(glm::vec3(f.x - car->transform()->position().x, 0.f, f.z - car->transform()->position().z));
    standAndLook(glm::vec3(f.x, 0.05f, f.z) + out * 1.2f, f);
    ASSERT_TRUE(aimedAt(filler)) << "the aim does not rest on the flap";
    click();
    ASSERT_TRUE(filler->IsOpen());
    s.StepSeconds(0.4f);
    ASSERT_TRUE(aimedAt(filler));
    click();
    FuelingMinigameManager& game = *FuelingMinigameManager::Instance;
    ASSERT_TRUE(game.IsRunning()) << "the pistol is in and the fueling game runs";
    s.StepSeconds(0.5f);
    FuelingScreen& screen = *ui.FuelingScreen;
    ASSERT_TRUE(screen.IsVisible());

    // Hold the refuel button until the price is at the wish, then finish.
    const float wish = game.TargetFuelPrice;
    engine::GameObject* refuel = screen.refuelButton.Get();
    engine::GameObject* finish = screen.transform()->Find("FinishButton")->gameObject();
    const glm::vec2 hold = PointerDriver::PointIn(refuel);
    finger.Down(hold);
    ASSERT_TRUE(s.StepUntil([&] { return game.GetFueledAmountPrice() >= wish - 0.2f; }, 120.f)) << "pouring to the wish";
    finger.Up(hold);
    const float poured = game.GetFueledAmountPrice();
    EXPECT_LT(std::fabs(poured - wish), 0.5f);
    finger.Tap(finish);
    EXPECT_FALSE(game.IsRunning());
    EXPECT_NEAR(car->FueledFuelPrice(), poured, 1e-3f) << "paid as poured, within the wish";
    EXPECT_TRUE(player.Camera()->activeSelf()) << "the player's view is back";

    // The driver holds out cash for the mobile payment; the player taps it.
    PaymentObject* cash = s.HeldOutCash(*driver, 3.f);
    ASSERT_NE(cash, nullptr);
    const float dollars = s.saver().GetDollars();
    standAndLook(StationScene::SpotBeforeCash(*cash, *driver), cash->transform()->position());
    ASSERT_TRUE(aimedAt(cash)) << "the aim does not rest on the cash";
    click();
    const float paid = static_cast<float>(std::nearbyint(car->FueledFuelPrice() * 100.f) / 100.f);
    ASSERT_TRUE(s.StepUntil([&] { return s.saver().GetDollars() > dollars; }, 1.f)) << "the payment is booked";
    EXPECT_NEAR(s.saver().GetDollars(), dollars + paid, 1e-3f);

    // The driver gets back in and the car drives off the station and out of the scene.
    ASSERT_TRUE(s.StepUntil([&] { return !carRef; }, 90.f)) << "the car leaves";

    s.saver().WaitForWrites();
    nlohmann::json saved = nlohmann::json::parse(s.NewestSlotText());
    EXPECT_NEAR(saved["PlayerData"]["Player"]["Dollars"].get<double>(), dollars + paid, 1e-2);
    EXPECT_EQ(saved["PlayerData"]["Player"]["FuelingHelp"].get<int>(), 1);
}

}  // namespace
