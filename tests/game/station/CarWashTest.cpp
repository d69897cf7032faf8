/*
 * Tests the car wash from the bays to the save file: when bays take clients, the automatic wash,
 * the wash by hand, the fluid used, the price and the payment. The CarWash fixture launches a
 * scene, sets cars straight into the bays and plays the player through mouse events, so aiming,
 * tapping and spraying run as in the game. A bay told to wait for help becomes tappable; the tap
 * takes its gun and starts or resumes that car's wash in WashingMinigameManager, and spray on the
 * car adds progress until the bay's callback runs. Start has to come before the other helpers, as
 * they read the launched scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextLabel3D.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/views/AnimatedView.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/player/SprayTool.h"
#include "game/player/WashingGunTool.h"
#include "game/station/ClientCar.h"
#include "game/station/StationScene.h"
#include "game/station/WashingData.h"
#include "game/station/WashingMinigameManager.h"
#include "game/station/WashingStation.h"
#include "game/store/Environment.h"
#include "game/store/PaymentObject.h"
#include "game/store/PriceLabel.h"
#include "game/store/StoreClient.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/WashingProgressUI.h"

namespace {

// The default scene with fluid in stock, cars placed at the bays, and the player driven through
// the mouse.
class CarWash : public ::testing::Test {
protected:
    // The argument replaces the default values as a whole. A test that passes its own has to give
    // the fluid as well if its bays should take clients.
    void Start(const std::string& values = R"("CleaningFluidsStates": {"0": "100"})") {
        s.WriteSlot(0, StationScene::Save(values));
        s.Launch();
    }
    // Uses at, so an index without a bay throws instead of reading past the end of the list.
    WashingStation* Bay(int i) { return s.wash().washingStations.at(static_cast<std::size_t>(i)).Get(); }
    float Fluid() { return s.wash().GetCleaningFluidAmount(0); }
    WashingMinigameManager& minigame() { return *WashingMinigameManager::Instance; }
    PlayerObject& player() { return *PlayerManager::Instance->PlayerObject(); }
    WashingProgressUI& display() { return *GameManager::Instance->mainUIManager->WashingProgress; }
    engine::InputSystem& devices() { return s.world->GetSystem<engine::InputSystem>(); }

    // A client's car standing in the bay, as it is when it has arrived.
    ClientCar* CarAt(WashingStation* bay, bool needHelp) {
        // The car is never told to drive; it is set on the bay's centre point. Initialize still
        // runs first with the bay as target, which is what binds the two and makes the bay
        // unavailable to others.
        ClientCar::Context context;
        context.TargetWashingStation = bay;
        context.ClientNeedHelp = needHelp;
        ClientCar* car = s.cars().ClientCarSpawner->SpawnRandomClientCar();
        car->Initialize(context);
        // The quarter turn about the vertical axis puts the car's flanks towards z, which
        // StandBesideCar relies on. The step after it lets the world take in the new place before
        // anything aims at the car.
        car->transform()->SetPositionAndRotation(bay->CenterPoint->position(), engine::EulerToQuat({0.f, 90.f, 0.f}));
        s.Step();
        return car;
    }
    // The player stands at `at` and looks at `point`.
    void StandAndLook(glm::vec3 at, glm::vec3 point) {
        // The body's rotation is reset before the camera is turned, so an earlier look has no
        // effect on this one. The steps let the aim be worked out from the new place and
        // direction.
        player().transform()->SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        s.Step();
        player().CameraTransform()->LookAt(point);
        s.Step();
    }
    // Beside the car's flank, looking at its body.
    void StandBesideCar(ClientCar* car) {
        // Stands 2.1 units off the car's centre along z and aims 0.7 above its origin, so the look
        // meets the body and not the floor.
        const glm::vec3 c = car->transform()->position();
        StandAndLook(c + glm::vec3(0.f, 0.f, -2.1f), c + glm::vec3(0.f, 0.7f, 0.f));
    }
    // In front of the bay's gun, looking at it until the aim rests on the bay.
    void LookAtGun(WashingStation* bay) {
        engine::Transform* holder = bay->transform()->Find("Gun Holder");
        const glm::vec3 g = holder->position();
        StandAndLook(g + glm::vec3(-1.2f, 0.5f, -1.2f), g);
        // A tap goes to whatever the interaction system has picked, so the helper waits until that
        // is this bay. A failed assertion here ends the helper alone, and the calling test goes
        // on.
        ASSERT_TRUE(s.StepUntil([&] { return InteractionSystem::Instance->toInteract.Get() == bay; }, 1.f))
            << "the aim does not rest on " << bay->gameObject()->name();
    }
    glm::vec2 Centre() { return {engine::Camera::screenWidth() / 2.f, engine::Camera::screenHeight() / 2.f}; }
    void Click() {
        // Press and release fall in different frames, so the input code sees the button down for a
        // whole frame. Both in one frame could pass unnoticed.
        devices().mouse().SetPosition(Centre());
        devices().mouse().Press(engine::MouseButton::Left);
        s.Step();
        devices().mouse().Release(engine::MouseButton::Left);
        s.Step();
    }
    // Holds the screen right of the walking stick's third for `seconds`.
    void HoldSpray(float seconds) {
        // Leaves the button down at the end. The caller ends the spray with ReleaseSpray, and a
        // second call without it goes on with the same press.
        devices().mouse().SetPosition({engine::Camera::screenWidth() * 0.8f, engine::Camera::screenHeight() / 2.f});
        devices().mouse().Press(engine::MouseButton::Left);
        s.StepSeconds(seconds);
    }
    void ReleaseSpray() {
        devices().mouse().Release(engine::MouseButton::Left);
        s.Step();
    }
    // The player takes the bay's gun with a tap and aims at the car.
    void TakeGunAndAim(WashingStation* bay, ClientCar* car) {
        // The gun comes first because taking it needs the aim on the holder. The player is then
        // moved to the car with the gun in hand.
        LookAtGun(bay);
        Click();
        ASSERT_TRUE(bay->PlayerIsWhileHelping());
        StandBesideCar(car);
    }

    StationScene s;
};

// The whole road of a wash client that needs help, played through the mouse: a dirty car comes
// to a bay, its driver asks for help, the player takes that bay's gun with a tap, sprays the car
// until the wash is done, taps the cash the driver holds out, and the car drives off clean; the
// takings, the count and the fluid used are in the saved file.
TEST_F(CarWash, APlayerWashesAWaitingCarByHandAndThePaymentIsSaved) {
    // Gives the wash its price under id 9000, the wash's own place among the product prices, so
    // the payment can be told from the default price.
    Start(R"("GasPumpsUpgrades": [0], "CleaningFluidsStates": {"0": "100"}, "ProductPrices": {"9000": "9.5"})");
    // Without the two switches the spawner could send cars to the pumps or clients that wash by
    // themselves, and the wait below might run out.
    s.cars().forceOnlyWashing = true;
    s.cars().forceNeedWashingHelp = true;
    // A wash is done at 100 points. At 20 points a second that takes 5 seconds of spray, so the 6
    // seconds held further down cover it with some to spare.
    minigame().progressSpeed = 20.f;
    Environment::Instance->SetSupermarketOpen(true);
    ClientCar* car = nullptr;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            // The list is read again at each step, as it is empty until the spawner has made its
            // first car.
            auto cars = s.cars().ClientCarSpawner->ClientCars();
            car = cars.empty() ? nullptr : cars.front();
            return car && car->IsWaitingForHelp();
        },
        90.f))
        << "a car comes to a bay and its driver waits for help";
    // No further cars from here on. Another client could change the counts and take the bay that
    // is checked at the end.
    s.cars().allowSpawning = false;
    // The Ref turns false when the car is destroyed, which is how the test sees that it has left.
    engine::Ref<ClientCar> carRef = car;
    WashingStation* bay = car->TargetWashingStation();
    ASSERT_NE(bay, nullptr);
    EXPECT_TRUE(car->IsDirty()) << "a wash client comes dirty";
    StoreClient* driver = car->Driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 1);

    TakeGunAndAim(bay, car);
    HoldSpray(6.f);
    ReleaseSpray();
    EXPECT_EQ(s.saver().GetWashingHelp(), 1);
    EXPECT_FALSE(car->IsDirty()) << "washed clean";
    EXPECT_EQ(player().CurrentTool(), nullptr);
    const float fluidLeft = Fluid();
    // A wash takes 10 or 20 units at random, so 90 or 80 must be left. Whole numbers of this size
    // are exact as floats, so comparing with == works.
    EXPECT_TRUE(fluidLeft == 90.f || fluidLeft == 80.f) << fluidLeft;

    // The driver holds out cash for the mobile payment; the player taps it.
    PaymentObject* cash = s.HeldOutCash(*driver, 4.f);
    ASSERT_NE(cash, nullptr);
    // The balance before the tap. The payment need not be booked in the very frame of the click,
    // so the rise is waited for.
    const float dollars = s.saver().GetDollars();
    StandAndLook(StationScene::SpotBeforeCash(*cash, *driver), cash->transform()->position());
    ASSERT_TRUE(s.StepUntil([&] { return InteractionSystem::Instance->toInteract.Get() == cash; }, 1.f))
        << "the aim does not rest on the cash";
    Click();
    ASSERT_TRUE(s.StepUntil([&] { return s.saver().GetDollars() > dollars; }, 1.f)) << "the payment is booked";
    EXPECT_NEAR(s.saver().GetDollars(), dollars + 9.5f, 1e-3f) << "the wash price set in the editor";

    ASSERT_TRUE(s.StepUntil([&] { return !carRef; }, 90.f)) << "the car leaves";
    // Checked once the car is gone, since a bay with a car bound to it does not count as
    // available.
    EXPECT_TRUE(bay->IsAvailable()) << "the bay is free again";

    // The save has to be on disk before it is read back, or the newest slot could still show the
    // state before the payment.
    s.saver().WaitForWrites();
    nlohmann::json saved = nlohmann::json::parse(s.NewestSlotText());
    EXPECT_NEAR(saved["PlayerData"]["Player"]["Dollars"].get<double>(), dollars + 9.5f, 1e-2);
    EXPECT_EQ(saved["PlayerData"]["Player"]["WashingHelp"].get<int>(), 1);
    // The fluid is stored as a text with a whole number, so the value left is cut to an integer
    // before the two are compared.
    EXPECT_EQ(saved["PlayerData"]["Player"]["CleaningFluidsStates"]["0"].get<std::string>(),
              std::to_string(static_cast<int>(fluidLeft)));
}

TEST_F(CarWash, TheSceneHasTwoBaysWithEverythingAuthored) {
    Start();
    ASSERT_EQ(s.wash().washingStations.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        WashingStation* bay = Bay(i);
        // Adds the bay's name to the failures inside the loop, which would otherwise not tell
        // which of the two bays lacks something.
        SCOPED_TRACE(bay->gameObject()->name());
        EXPECT_TRUE(bay->InSpline && bay->OutSpline && bay->NpcUsePosition && bay->NpcNeedHelpPosition);
        EXPECT_TRUE(bay->WashingParticles && bay->CenterPoint && bay->priceLabel && bay->washingGun && bay->arrow &&
                    bay->lowSupplyInfo);
        EXPECT_GT(bay->AutoWashingDuration, 0.f);
        EXPECT_FALSE(bay->arrow->activeSelf());
        EXPECT_FALSE(bay->CanInteract) << "nobody waits yet";
        EXPECT_TRUE(bay->washingGun->activeSelf());
    }
    // Two cars can be on their way at once, so the bays must not share one way in.
    EXPECT_NE(Bay(0)->InSpline.Get(), Bay(1)->InSpline.Get()) << "each bay has its own way in";
    ASSERT_NE(s.wash().WashingData, nullptr);
    EXPECT_TRUE(WashingData::IsWashingId(s.wash().WashingData->productId));
    // The price key must already have been checked during the launch; until then it is not settled
    // whether the wash may store its price.
    EXPECT_TRUE(s.wash().WashingData->PriceKeyChecked());
}

TEST_F(CarWash, TheBaySignsSpeakThePlayersLanguage) {
    // One unit of fluid brings up the low sign, so both captions are on show when the language
    // changes.
    Start(R"("CleaningFluidsStates": {"0": "1"})");
    auto* sign = Bay(1)->transform()->Find("Sign/Caption")->gameObject()->GetComponent<engine::TextLabel3D>();
    auto* low = Bay(1)->lowSupplyInfo->transform()->Find("Caption")->gameObject()->GetComponent<engine::TextLabel3D>();
    ASSERT_TRUE(sign && low);
    EXPECT_EQ(sign->text(), "CAR WASH");
    EXPECT_EQ(low->text(), "LOW FLUID");
    // The captions follow the change at once; no frame is stepped between the switch and the
    // checks.
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(sign->text(), "MYJNIA");
    EXPECT_EQ(low->text(), "MAŁO PŁYNU");
    // The selected language is shared by the whole process, so it is set back for the tests that
    // compare English texts.
    engine::Localization::SetSelectedLocale("en");
}

// One row for a fluid level. The sign and the availability are separate columns because they
// change at different levels.
struct SupplyCase {
    const char* what;
    int fluid;
    bool available;
    bool sign;
};

class WashSupply : public CarWash, public ::testing::WithParamInterface<SupplyCase> {};

// Only an empty tank closes the bays. One unit still allows a wash but shows the sign, and two
// units are enough to hide it.
TEST_P(WashSupply, TheFluidDecidesWhetherBaysTakeClientsAndShowTheSign) {
    const SupplyCase& c = GetParam();
    // The number is joined into the quoted value, so a fluid of 1 gives {"0": "1"}.
    Start(R"("CleaningFluidsStates": {"0": ")" + std::to_string(c.fluid) + R"("})");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Bay(i)->IsAvailable(), c.available) << c.what;
        EXPECT_EQ(Bay(i)->lowSupplyInfo->activeSelf(), c.sign) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WashSupply,
                         ::testing::Values(SupplyCase{"empty: no clients", 0, false, true},
                                           SupplyCase{"one unit: sign, still washes", 1, true, true},
                                           SupplyCase{"two units: no sign", 2, true, false},
                                           SupplyCase{"plenty", 150, true, false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(CarWash, TheSignFollowsTheFluidAndABoundBayIsNotOffered) {
    Start(R"("CleaningFluidsStates": {"0": "30"})");
    // 30 less 29 leaves 1, which shows the sign, and adding 50 makes 51, which hides it. The two
    // checks look at different bays because both draw on the same tank.
    s.wash().DecreaseCleaningFluidAmount(0, 29.f);
    EXPECT_TRUE(Bay(0)->lowSupplyInfo->activeSelf());
    s.wash().IncreaseCleaningFluidAmount(0, 50.f);
    EXPECT_FALSE(Bay(1)->lowSupplyInfo->activeSelf());
    // Binding a car is enough to close a bay, though this one has not driven in. The other bay
    // must stay open.
    CarAt(Bay(1), false);
    EXPECT_FALSE(Bay(1)->IsAvailable());
    EXPECT_TRUE(Bay(0)->IsAvailable());
}

TEST_F(CarWash, TheAutomaticWashSpraysTheCarForItsTimeThenCountsAndTakesTheFluid) {
    Start();
    WashingStation* bay = Bay(1);
    ClientCar* car = CarAt(bay, false);
    const int before = s.saver().GetWashingWithoutHelp();
    int completed = 0;
    // The callback counts instead of setting a flag, so a wash that reported its end twice would
    // be noticed.
    bay->StartAutoWashing(car, [&] { ++completed; });
    engine::ParticleEmitter* spray = bay->WashingParticles.Get();
    EXPECT_TRUE(bay->isAutoWashingOn);
    EXPECT_TRUE(spray->isEmitting());
    EXPECT_FLOAT_EQ(spray->rateOverTime(), WashingStation::kAutoWashingRate);
    // The spray takes its shape from the body of the car being washed, so it has to be set anew
    // for each car. The cast is there to compare both as renderer pointers.
    EXPECT_EQ(spray->shapeMeshRenderer(), static_cast<engine::Renderer*>(car->BodyRenderer()));
    EXPECT_FALSE(Bay(0)->WashingParticles->isEmitting()) << "only the car's bay sprays";

    // Looks half a second before the end and half a second after it. No fluid may be gone at the
    // first look, so the amount is taken in one go at the end and not bit by bit.
    s.StepSeconds(bay->AutoWashingDuration - 0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(Fluid(), 100.f) << "the fluid goes when the wash is done";
    s.StepSeconds(1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(bay->isAutoWashingOn);
    EXPECT_FALSE(spray->isEmitting());
    EXPECT_EQ(s.saver().GetWashingWithoutHelp(), before + 1);
    // The draw is left random here; both possible amounts are accepted.
    const float used = 100.f - Fluid();
    EXPECT_TRUE(used == 10.f || used == 20.f) << used;
}

// One row for the fluid of a wash: the stock, the draw in tens, and what must be left.
struct FluidCase {
    const char* what;
    int stock;
    int draw;  // the injected draw: 1 or 2 tens
    float left;
};

class WashFluid : public CarWash, public ::testing::WithParamInterface<FluidCase> {};

TEST_P(WashFluid, AWashTakesTenOrTwentyUnitsAndStopsAtNothing) {
    const FluidCase& c = GetParam();
    Start(R"("CleaningFluidsStates": {"0": ")" + std::to_string(c.stock) + R"("})");
    // Fixes the next random draw. With 15 in stock and a draw of 2 the call still returns 20,
    // while the tank stops at 0, so the returned value is the amount drawn and not what was really
    // there.
    engine::Random::InjectInts({c.draw});
    EXPECT_FLOAT_EQ(WashingStation::UseCleaningFluid(), 10.f * static_cast<float>(c.draw)) << c.what;
    // The injected numbers belong to the shared generator, so they are cleared before anything
    // else draws.
    engine::Random::ClearInjected();
    EXPECT_FLOAT_EQ(Fluid(), c.left) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WashFluid,
                         ::testing::Values(FluidCase{"ten", 100, 1, 90.f}, FluidCase{"twenty", 100, 2, 80.f},
                                           FluidCase{"less left than a wash takes", 15, 2, 0.f},
                                           FluidCase{"one unit left", 1, 1, 0.f}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(CarWash, AWaitingClientMakesTheBayTappableAndCallsForHelp) {
    Start();
    WashingStation* bay = Bay(0);
    ClientCar* car = CarAt(bay, true);
    bay->StartWaitingForHelp(car, [] {});
    EXPECT_TRUE(bay->CanInteract);
    EXPECT_TRUE(bay->arrow->activeSelf());
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 1);
    MainUIManager* ui = GameManager::Instance->mainUIManager.Get();
    ASSERT_TRUE(ui->helpNeededText);
    EXPECT_EQ(ui->helpNeededText->text(), LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_CAR_WASH"));
    // Waiting by itself creates no wash in the manager; that begins with the tap that takes the
    // gun.
    EXPECT_EQ(minigame().WashCount(), 0u) << "no wash starts before the gun is taken";

    // Has to undo the three signs of waiting together: the tap, the arrow and the entry in the
    // help registry.
    bay->StopWaitingForHelp();  // the driver gives up
    EXPECT_FALSE(bay->CanInteract);
    EXPECT_FALSE(bay->arrow->activeSelf());
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 0);
}

// The gun of the bay whose client waits: taken with a tap, the wash counts only the time the
// spray is on that car, the held gun's bay sprays, and a put-down gun keeps its progress.
TEST_F(CarWash, WashingByHandThroughTheMouseCountsOnlyTheBaysOwnCar) {
    Start();
    minigame().progressSpeed = 40.f;  // 2.5 s of spraying makes a wash
    WashingStation* bay0 = Bay(0);
    WashingStation* bay1 = Bay(1);
    ClientCar* car0 = CarAt(bay0, true);
    ClientCar* car1 = CarAt(bay1, true);
    int washed0 = 0, washed1 = 0;
    // Each bay gets its own counter, so a wash credited to the wrong car shows up as a rise in the
    // other one.
    bay0->StartWaitingForHelp(car0, [&] { ++washed0; });
    bay1->StartWaitingForHelp(car1, [&] { ++washed1; });
    const int helpedBefore = s.saver().GetWashingHelp();

    TakeGunAndAim(bay1, car1);
    ASSERT_NE(dynamic_cast<WashingGunTool*>(player().CurrentTool()), nullptr);
    EXPECT_FALSE(bay1->washingGun->activeSelf()) << "the gun left its hook";
    EXPECT_TRUE(bay0->washingGun->activeSelf());
    EXPECT_FALSE(bay1->arrow->activeSelf());
    EXPECT_TRUE(display().uiView->IsShowing() || display().uiView->IsVisible());
    EXPECT_EQ(minigame().RunningCar(), car1);

    // Aimed at the other bay's car nothing counts.
    StandBesideCar(car0);
    HoldSpray(0.5f);
    EXPECT_FLOAT_EQ(minigame().Progress(), 0.f);
    EXPECT_FALSE(bay0->WashingParticles->isEmitting());
    ReleaseSpray();

    StandBesideCar(car1);
    // One second at 40 points a second is about 40. The check asks for more than 30, which leaves
    // room for the frames before the spray lands.
    HoldSpray(1.f);
    EXPECT_GT(minigame().Progress(), 30.f);
    EXPECT_TRUE(bay1->WashingParticles->isEmitting()) << "the held gun's bay sprays";
    EXPECT_FALSE(bay0->WashingParticles->isEmitting());
    EXPECT_EQ(bay1->WashingParticles->shapeMeshRenderer(), static_cast<engine::Renderer*>(car1->BodyRenderer()));
    ReleaseSpray();
    // The particles may run on for a moment after the release, so they get a short time to stop.
    s.StepSeconds(0.3f);
    EXPECT_FALSE(bay1->WashingParticles->isEmitting()) << "the spray stops with the press";
    // Progress and label are kept to show below that the wash resumes with the same values, not
    // with a fresh count.
    const float kept = minigame().Progress();
    const std::string shown = display().fillLabel->text();

    // Put the gun back, take it again: the wash goes on from where it was.
    LookAtGun(bay1);
    // With its own gun in hand, a tap on the hook puts the gun back. The wash is paused by that
    // and not dropped.
    Click();
    EXPECT_FALSE(bay1->PlayerIsWhileHelping());
    EXPECT_EQ(player().CurrentTool(), nullptr);
    EXPECT_TRUE(bay1->washingGun->activeSelf());
    EXPECT_TRUE(bay1->arrow->activeSelf());
    EXPECT_FALSE(minigame().IsRunning());
    // The aim still rests on the bay, so the same click takes the gun again without another look.
    Click();
    EXPECT_TRUE(bay1->PlayerIsWhileHelping());
    EXPECT_FLOAT_EQ(minigame().Progress(), kept);
    EXPECT_EQ(display().fillLabel->text(), shown);

    StandBesideCar(car1);
    // About 40 points are there already and 2 seconds add about 80, so the wash passes 100 and
    // completes during the hold.
    HoldSpray(2.f);
    ReleaseSpray();
    EXPECT_EQ(washed1, 1);
    EXPECT_EQ(washed0, 0) << "the other car is not done";
    EXPECT_EQ(s.saver().GetWashingHelp(), helpedBefore + 1);
    EXPECT_LT(Fluid(), 100.f);
    EXPECT_EQ(player().CurrentTool(), nullptr) << "the gun is put away";
    EXPECT_TRUE(bay1->washingGun->activeSelf());
    EXPECT_FALSE(bay1->CanInteract);
    EXPECT_FALSE(bay1->PlayerIsWhileHelping());
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 1) << "car 0 still waits";
    // Completing one wash must not end the waiting at the other bay, which still has its client
    // and its registry entry.
    EXPECT_TRUE(bay0->CanInteract);

    // The other bay's wash starts from nothing and completes its own car.
    TakeGunAndAim(bay0, car0);
    // Progress belongs to the car, so the wash of car 0 begins at nothing although another has
    // just been completed. Three seconds at 40 are enough for the 100 points.
    EXPECT_FLOAT_EQ(minigame().Progress(), 0.f);
    HoldSpray(3.f);
    ReleaseSpray();
    EXPECT_EQ(washed0, 1);
    EXPECT_EQ(washed1, 1);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 0);
}

TEST_F(CarWash, ATapWithAnotherToolOrAnotherBaysGunDoesNothing) {
    Start();
    WashingStation* bay0 = Bay(0);
    WashingStation* bay1 = Bay(1);
    bay0->StartWaitingForHelp(CarAt(bay0, true), [] {});
    bay1->StartWaitingForHelp(CarAt(bay1, true), [] {});

    // The tool is put in hand directly, as this test is about the tap on the bay and not about
    // fetching a spray.
    player().ShowTool<SprayTool>();
    LookAtGun(bay0);
    Click();
    EXPECT_FALSE(bay0->PlayerIsWhileHelping());
    EXPECT_NE(dynamic_cast<SprayTool*>(player().CurrentTool()), nullptr);
    player().HideCurrentTool();

    Click();  // bay 0's gun
    ASSERT_TRUE(bay0->PlayerIsWhileHelping());
    LookAtGun(bay1);
    Click();
    // Both bays must keep their state: bay 1 neither takes the foreign gun nor hands out its own
    // while the hand is full.
    EXPECT_TRUE(bay0->PlayerIsWhileHelping()) << "bay 0's gun does not go back on bay 1's hook";
    EXPECT_FALSE(bay1->PlayerIsWhileHelping());
    EXPECT_TRUE(bay1->washingGun->activeSelf());
    EXPECT_FALSE(bay0->washingGun->activeSelf());
}

TEST_F(CarWash, WithProgressSpeedOneAHelpedWashNeedsMoreThanAHundredSeconds) {
    Start();
    WashingStation* bay = Bay(0);
    ClientCar* car = CarAt(bay, true);
    int washed = 0;
    bay->StartWaitingForHelp(car, [&] { ++washed; });
    TakeGunAndAim(bay, car);
    // At one point a second, 99 seconds make about 99 points, just short of a full wash. The half
    // point of tolerance allows for the frames at the start.
    HoldSpray(99.f);
    EXPECT_EQ(washed, 0);
    EXPECT_NEAR(minigame().Progress(), 99.f, 0.5f);
    EXPECT_EQ(display().fillLabel->text(), std::to_string(static_cast<int>(minigame().Progress())) + "%");
    // The button is still down from the hold above, so the spray goes on without a break and two
    // more seconds bring it past 100.
    HoldSpray(2.f);
    ReleaseSpray();
    EXPECT_EQ(washed, 1);
}

TEST(WashingMinigame, EachCarKeepsItsOwnWashAndCompletesOnce) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    WashingMinigameManager& m = *WashingMinigameManager::Instance;
    ClientCar* a = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    ClientCar* b = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    int doneA = 0, doneB = 0;
    m.progressSpeed = 60.f;  // one point a frame
    m.StartNew(a, [&] { ++doneA; });
    // The frame is stepped before the progress is registered, because the points added depend on
    // the time of that frame.
    for (int i = 0; i < 40; ++i) {
        s.Step();
        m.RegisterProgress();
    }
    // Car a's wash is paused at 40 and must still stand there after car b's has been started and
    // completed.
    m.Pause();
    m.StartNew(b, [&] { ++doneB; });
    EXPECT_NEAR(m.WashOf(a)->progress, 40.f, 0.01f) << "starting car b leaves car a's wash as it was";
    EXPECT_EQ(m.RunningCar(), b);
    m.Finish();
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneA, 0);
    // With no wash running, neither call may have an effect; a second callback would count, and
    // pay, the same wash twice.
    m.Finish();
    m.RegisterProgress();
    EXPECT_EQ(doneB, 1) << "a completed wash never finishes again";
    EXPECT_FALSE(m.Resume(b));
    ASSERT_TRUE(m.Resume(a));
    // From 40 points, 60 frames reach 100. One frame more makes up for rounding in the sum, and
    // the callback must still run just once.
    for (int i = 0; i < 61; ++i) {
        s.Step();
        m.RegisterProgress();
    }
    EXPECT_EQ(doneA, 1);
    EXPECT_FALSE(m.IsRunning());

    // A car whose wash was completed can start a new one. Forget then drops it while it runs,
    // without calling its callback.
    m.StartNew(a, [&] { ++doneA; });
    m.Forget(a);
    EXPECT_FALSE(m.IsRunning()) << "a car that leaves takes its wash with it";
    EXPECT_EQ(m.WashOf(a), nullptr);
    // Destruction takes effect in the step. Starting a wash afterwards must leave just the new one
    // in the count, so nothing is kept for the destroyed car b.
    engine::Destroy(b->gameObject());
    s.Step();
    m.StartNew(a, [] {});
    EXPECT_EQ(m.WashCount(), 1u) << "washes of cars that are gone are dropped";
}

TEST(WashingProgress, ShowsTheFillAndTheWholePercentRoundedDown) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    WashingProgressUI& ui = *GameManager::Instance->mainUIManager->WashingProgress;
    ASSERT_TRUE(ui.uiView && ui.fillImage && ui.fillLabel);
    EXPECT_TRUE(ui.uiView->IsHidden()) << "hidden until a gun is taken";
    // The fill is limited to the range 0 to 1, and the text is cut to whole percents: 0.999 gives
    // 99%, not 100%. As a float, 0.29 lies slightly below its decimal value, so plain cutting of
    // the exact product would give 28; 29% is expected.
    const struct {
        float fill;
        float shownFill;
        const char* text;
    } cases[] = {{0.f, 0.f, "0%"}, {0.4f, 0.4f, "40%"}, {0.999f, 0.999f, "99%"}, {0.29f, 0.29f, "29%"},
                 {1.f, 1.f, "100%"}, {1.3f, 1.f, "100%"}, {-0.2f, 0.f, "0%"}};
    for (const auto& c : cases) {
        ui.Render(c.fill);
        EXPECT_FLOAT_EQ(ui.fillImage->fillAmount(), c.shownFill) << c.fill;
        EXPECT_EQ(ui.fillLabel->text(), c.text) << c.fill;
    }
}

TEST_F(CarWash, ThePriceTagOpensTheEditorAndANewPriceReachesEveryBay) {
    Start();
    WashingData* price = s.wash().WashingData;
    // The save has no price for the wash, so the tag falls back on the unit price.
    EXPECT_EQ(Bay(0)->priceLabel->Price->text(), "$8.00") << "the unit price until one is set";
    EXPECT_EQ(price->GetName(), "");

    // The player taps bay 0's price tag.
    engine::Transform* tag = Bay(0)->priceLabel->transform();
    StandAndLook(tag->position() + glm::vec3(-1.5f, 0.f, 0.f), tag->position());
    ASSERT_TRUE(s.StepUntil([&] { return InteractionSystem::Instance->toInteract.Get() == Bay(0)->priceLabel.Get(); }, 1.f));
    Click();
    EditPriceScreen* editor = GameManager::Instance->mainUIManager->PriceScreen.Get();
    ASSERT_EQ(editor->editedWashingData, price);
    EXPECT_EQ(editor->ProductName->text(), "");
    EXPECT_FALSE(editor->Cost->gameObject()->activeSelf()) << "no cost line for the wash";
    EXPECT_FLOAT_EQ(editor->maxValue, price->maxPriceFactor * price->marketPrice);
    // Moving the slider changes what the editor shows. The price itself is stored by ConfirmPrice.
    editor->UpdateSlider(9.5f);
    EXPECT_EQ(editor->Profit->text(), "$9.50") << "the wash's profit is its price";
    EXPECT_EQ(editor->premiumValue, 0) << "below the reference level";
    // Confirming has to reach three places: the wash data, the saved price under its product id,
    // and the tags of both bays, which read the same data.
    editor->ConfirmPrice();
    EXPECT_FLOAT_EQ(price->MyStorePrice(), 9.5f);
    EXPECT_FLOAT_EQ(s.saver().GetProductPrice(price->productId), 9.5f);
    EXPECT_EQ(Bay(0)->priceLabel->Price->text(), "$9.50");
    EXPECT_EQ(Bay(1)->priceLabel->Price->text(), "$9.50") << "every bay's tag at once";
}

// One row for the price key: the wash's own id, the id of a product in the catalogue, and whether
// the wash may store its price.
struct KeyCase {
    const char* what;
    int washId;
    int productId;  // a catalogue product with this id
    bool kept;
};

class WashPriceKey : public ::testing::TestWithParam<KeyCase> {};

// The wash price lives with the product prices; an id outside the wash range, or one a
// product uses, keeps it apart instead of sharing that product's price.
TEST_P(WashPriceKey, IsStoredOnlyUnderAnIdOfTheWashRangeThatNoProductUses) {
    const KeyCase& c = GetParam();
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    // Has to exist before the key is checked, since it catches the messages logged from here on.
    engine::LogCapture log;
    WashingData wash;
    wash.productId = c.washId;
    wash.unitPrice = 8.f;
    ProductData product;
    product.productId = c.productId;
    // The catalogue holds pointers to the local product, which lives until the end of the test.
    std::map<int, ProductData*> catalogue{{c.productId, &product}};
    EXPECT_EQ(wash.CheckPriceKey(catalogue), c.kept) << c.what;
    // The product gets its price first, so a wash that wrote to the same id would change the 2.5
    // that is compared at the end.
    s.saver().SetProductPrice(c.productId, 2.5f);
    // A kept key gives back the 12 just set. A refused one logs that it is not stored, and the
    // wash goes on with its unit price of 8.
    wash.MyStorePrice(12.f);
    if (c.kept) {
        EXPECT_FLOAT_EQ(wash.MyStorePrice(), 12.f) << c.what;
    } else {
        EXPECT_FLOAT_EQ(wash.MyStorePrice(), 8.f) << c.what;
        EXPECT_TRUE(log.Contains("is not stored")) << c.what;
    }
    EXPECT_FLOAT_EQ(s.saver().GetProductPrice(c.productId), 2.5f) << "the product keeps its price: " << c.what;
    // This warning depends on the product's id alone. A product at 9005 is reported although the
    // wash at 9000 keeps its price; a product at 9001 is reported and also blocks a wash with that
    // id.
    EXPECT_EQ(log.Contains("uses an id of the car wash"), WashingData::IsWashingId(c.productId)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WashPriceKey,
                         ::testing::Values(KeyCase{"in the range, free", 9000, 3, true},
                                           KeyCase{"a product id", 3, 3, false},
                                           KeyCase{"outside the range", 500, 3, false},
                                           KeyCase{"in the range but a product took it", 9001, 9001, false},
                                           KeyCase{"a product strays into the range", 9000, 9005, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(WashPayment, IsThePriceToTheCentHalvesToEven) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(""));
    s.Launch();
    WashingData* wash = s.wash().WashingData;
    // 9.994 is 999.4 cents and goes down to 9.99; 9.996 is 999.6 cents and goes up to 10.00. 0.125
    // is exact as a float, so its 12.5 cents are a true tie, which goes to the even 12.
    const struct {
        float price;
        float paid;
    } cases[] = {{8.f, 8.f}, {9.994f, 9.99f}, {9.996f, 10.f}, {0.125f, 0.12f}};
    for (const auto& c : cases) {
        wash->MyStorePrice(c.price);
        EXPECT_FLOAT_EQ(wash->PaymentAmount(), c.paid) << c.price;
    }
}

}  // namespace
