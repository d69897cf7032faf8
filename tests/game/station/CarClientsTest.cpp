/*
 * Plays whole visits of client cars at a simulated station: the drive in, the driver's walk to the
 * pump or bay, the fuel or the wash, the payment and the drive out. A test gives a spawned car a
 * Context, steps the StationScene world until a state such as HasArrived or IsWaitingForHelp
 * holds, then reads the car, its driver, the help registry, the UI and the saved totals.
 * Self-service clients carry their bill to the store till, while clients that need help wait for
 * the player and pay on the spot. The scene must be launched before a car is spawned, since pumps,
 * bays and managers come from it. Waits have a time limit, so a client that stalls fails its test
 * instead of hanging it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/views/AnimatedView.h"
#include "game/core/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/core/GameTimeManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/FuelingPistolTool.h"
#include "game/player/PlayerInputSystem.h"
#include "game/player/PlayerObject.h"
#include "game/player/WashingGunTool.h"
#include "game/station/ClientCar.h"
#include "game/station/ClientsHelpNeedIndicator.h"
#include "game/station/FuelFiller.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/station/StationScene.h"
#include "game/station/WashingData.h"
#include "game/station/WashingMinigameManager.h"
#include "game/station/WashingStation.h"
#include "game/store/Checkout.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientModel.h"
#include "game/store/Environment.h"
#include "game/store/PaymentObject.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/Info3dObject.h"
#include "game/ui/MainUIManager.h"

namespace {

// One row of the self-service table. Both cisterns start at `fill`, and `takes` picks the half of
// the test that runs: the refusal or the amounts. With `takes` false, `taken` is not read.
struct SelfServiceCase {
    const char* what;
    float fill;
    bool takes;
    float taken;  // 0: anything from 6 to 19 units
};

// A station with pump P0 standing, petrol at 2.50 a unit, full cisterns and fluid for the wash.
class CarClients : public ::testing::Test {
protected:
    // The slot is written before the launch so that the scene comes up with these prices and
    // upgrades already loaded. A test that needs other values writes its own slot and launches by
    // itself.
    void Launch() {
        s.WriteSlot(0, StationScene::Save(
            R"("GasPumpsUpgrades": [0], "FuelTypesPrices": {"0": "2.50", "1": "2.00"}, "CleaningFluidsStates": {"0": "100"})"));
        s.Launch();
    }
    // A car bound for pump P0 with its driver inside, already driving in.
    ClientCar* Car(bool needHelp, bool requiredHelp = false, const char* pump = "Pump P0") {
        // The Context is filled first because Initialize takes the target, the kind of client and
        // the paint from it. StartMoveToTarget comes last, as it needs the target that Initialize
        // has set.
        ClientCar::Context context;
        context.TargetGasPump = s.Pump(pump);
        context.ClientNeedHelp = needHelp;
        context.RequiredHelp = requiredHelp;
        context.CarColor = {0.2f, 0.4f, 0.6f, 1.f};
        ClientCar* car = s.cars().ClientCarSpawner->SpawnRandomClientCar();
        car->Initialize(context);
        car->StartMoveToTarget();
        return car;
    }
    // Drives the car in and lets the driver walk to the pump and settle.
    bool ArriveAndSettle(ClientCar* car) {
        // The two kinds of client settle in different states, so the second wait depends on the
        // Context: a help client is settled once it waits for help, a self-service one once it has
        // a fuel type it fueled with. A timeout returns false, and the callers stop on it with
        // ASSERT_TRUE.
        if (!s.StepUntil([&] { return car->HasArrived(); }, 40.f)) return false;
        if (car->context.ClientNeedHelp) return s.StepUntil([&] { return car->IsWaitingForHelp(); }, 15.f);
        return s.StepUntil([&] { return car->FuelUpFuelType() != nullptr; }, 15.f);
    }
    // Counts the store clients that belong to a car, leaving ordinary shoppers out. Inactive
    // objects are searched too, because a driver sitting in its car is switched off and would
    // otherwise be missed.
    int Drivers() {
        int n = 0;
        for (engine::GameObject* root : s.world->RootObjects())
            for (StoreClient* c : root->GetComponentsInChildren<StoreClient>(true))
                if (c->ClientCar()) ++n;
        return n;
    }
    // The texts of the driver's bubbles still showing.
    static std::vector<std::string> Bubbles(StoreClient* driver) {
        // A missing driver or a driver without an InfoPos gives an empty list. A bubble object can
        // still exist while shrunk away, so one with an x scale of 0.0001 or less is left out.
        std::vector<std::string> out;
        if (!driver || !driver->InfoPos) return out;
        for (engine::Transform* child : driver->InfoPos->children())
            if (auto* info = child->gameObject()->GetComponent<Info3dObject>(); info && info->label &&
                child->localScale().x > 1e-4f)
                out.push_back(info->label->text());
        return out;
    }
    // Resolves the key in the current language and looks for it as a part of the bubble's text, so
    // a bubble that adds more words around the message still matches.
    static bool Shows(StoreClient* driver, const std::string& key) {
        const std::string text = LocalizationManager::GetLocalizedString(key);
        for (const std::string& b : Bubbles(driver))
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
    PlayerObject& player() { return *PlayerManager::Instance->PlayerObject(); }
    MainUIManager& ui() { return *GameManager::Instance->mainUIManager; }
    // Returns the first payment object under the driver's MoneyPos, or null when the driver holds
    // nothing out. Tests use it both to wait for the cash and to check that none is offered.
    PaymentObject* HeldMoney(StoreClient* driver) {
        if (!driver || !driver->MoneyPos) return nullptr;
        for (engine::Transform* child : driver->MoneyPos->children())
            if (auto* p = child->gameObject()->GetComponent<PaymentObject>()) return p;
        return nullptr;
    }
    bool Gone(ClientCar* car, engine::Ref<ClientCar>& ref, float seconds) {
        (void)car;
        return s.StepUntil([&] { return !ref; }, seconds);
    }

    // The test framework builds a new fixture for each test, so each one gets its own scene and no
    // cars or balances carry over through this member.
    StationScene s;
};

// Joins the CarClients helpers with a table row, so that one TEST_P body runs once for each case.
class SelfService : public CarClients, public ::testing::WithParamInterface<SelfServiceCase> {};

// A self-service client at the pump takes whole units the cistern holds, priced at the pump's price.
TEST_P(SelfService, TakesWholeUnitsFromTheCisternAtTheSellPrice) {
    const SelfServiceCase& c = GetParam();
    Launch();
    // The test does not choose which fuel the client wants. Both cisterns get the same fill, so
    // the expected numbers hold for petrol and diesel alike.
    FuelCistern* cistern = s.CisternOf(s.Petrol());
    cistern->SetFillAmount(c.fill, false);
    s.CisternOf(s.Diesel())->SetFillAmount(c.fill, false);
    const int before = s.saver().GetFuelingWithoutHelp();

    ClientCar* car = Car(false);
    // Two separate waits: the car stops first, and the wanted fuel is known once the driver has
    // walked to the pump. A failure then tells which part of the way went wrong.
    ASSERT_TRUE(s.StepUntil([&] { return car->HasArrived(); }, 30.f)) << c.what;
    ASSERT_TRUE(s.StepUntil([&] { return car->WantedFuelType() != nullptr; }, 15.f)) << "the driver reaches the pump";

    FuelCistern* wanted = car->WantedCistern();
    ASSERT_EQ(wanted, s.CisternOf(car->WantedFuelType()));
    const float price = car->WantedFuelType()->MyStorePrice();
    // The refusal half, for stocks of 0.5 and 0, which hold no whole unit. The amount, the bill,
    // the count and the cistern must stay as they were, and the 0.5 left in the cistern is not
    // poured out as a rest.
    if (!c.takes) {
        EXPECT_FLOAT_EQ(car->FueledFuelAmount(), 0.f) << c.what;
        EXPECT_EQ(s.saver().GetFuelingWithoutHelp(), before) << "nothing taken, nothing counted";
        EXPECT_FLOAT_EQ(wanted->FillAmount(), c.fill);
        EXPECT_FLOAT_EQ(car->SelfServiceBill(), 0.f);
        EXPECT_TRUE(s.StepUntil([&] { return Shows(car->Driver(), "CLIENT_INFO_EMPTY_GAS_PUMP"); }, 4.f));
        EXPECT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 8.f)) << "an empty pump sends the client away";
        return;
    }
    const float taken = car->FueledFuelAmount();
    // With 4.7 in stock the result is exact, since a wish is at least 6 and so is cut to 4. With
    // 500 in stock the wish itself is taken, and as it is drawn by the client just its range can
    // be checked.
    if (c.taken > 0.f) EXPECT_FLOAT_EQ(taken, c.taken) << c.what;
    else {
        EXPECT_GE(taken, 6.f);
        EXPECT_LE(taken, 19.f);
    }
    // Taking 4 units at petrol's 2.50 gives a bill of 10.00 and leaves 0.7 in the cistern. The
    // price on the car and the bill are the same sum, as nothing has been paid yet.
    EXPECT_EQ(car->FuelUpFuelType(), car->WantedFuelType());
    EXPECT_FLOAT_EQ(car->FueledFuelPrice(), taken * price);
    EXPECT_FLOAT_EQ(car->SelfServiceBill(), taken * price) << "owed at the till";
    // The counter goes up by one for the visit, not by the number of units.
    EXPECT_EQ(s.saver().GetFuelingWithoutHelp(), before + 1);
    EXPECT_NEAR(wanted->FillAmount(), c.fill - taken, 1e-4f);
}

// A `taken` of 0 in the last row asks for the range check, not for an amount of zero. Cases are
// named by index because test names may hold only letters, digits and underscores, and the `what`
// texts have spaces and colons.
INSTANTIATE_TEST_SUITE_P(Cases, SelfService,
                         ::testing::Values(SelfServiceCase{"4.7 units: takes 4", 4.7f, true, 4.f},
                                           SelfServiceCase{"0.5 units: takes nothing", 0.5f, false, 0.f},
                                           SelfServiceCase{"empty", 0.f, false, 0.f},
                                           SelfServiceCase{"full: its wish", 500.f, true, 0.f}),
                         [](const auto& info) { return std::to_string(info.index); });

// The rule without a scene, as the function is static. The stock is rounded down before it limits
// the wish: 4.7 becomes 4, 0.5 becomes 0, and 100 leaves the wish of 12 whole. A negative stock
// counts as none, so the amount does not go below zero.
TEST(SelfServiceAmount, IsTheWishCutToTheWholeUnitsThere) {
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 4.7f), 4.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, 100.f), 12.f);
    EXPECT_FLOAT_EQ(ClientCar::SelfServiceAmount(12, -1.f), 0.f);
}

// The self-service driver walks into the store, and the till bills its fuel with whatever it buys;
// paid, it walks back, the car drives off and the driver goes with it.
TEST_F(CarClients, SelfServiceDriverPaysItsFuelAtTheTillAndLeavesWithTheCar) {
    Launch();
    // Both counts are taken before the car exists, so the checks at the end compare against this
    // scene's own number of drivers and materials, whatever it started with.
    const int driversBefore = Drivers();
    const std::size_t materialsBefore = engine::Material::RunTimeCount();
    ClientCar* car = Car(false);
    // The Ref turns false once the car is destroyed. The raw pointer would dangle by then, so the
    // end of the visit is watched through the Ref.
    engine::Ref<ClientCar> ref = car;
    EXPECT_EQ(Drivers(), driversBefore + 1);
    StoreClient* driver = car->Driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->gameObject()->activeSelf()) << "the driver rides hidden";
    ASSERT_TRUE(ArriveAndSettle(car));
    // The bill is kept here to compare with what the till asks for later. It must be above zero,
    // or the checks on the payment would pass with nothing owed.
    const float bill = car->SelfServiceBill();
    ASSERT_GT(bill, 0.f);
    EXPECT_TRUE(driver->gameObject()->activeSelf());

    // Nothing is stocked: the driver heads for the till with nothing taken, to pay for its fuel.
    Checkout* till = Environment::Instance->Supermarket->GetCheckouts().front();
    // Reaching the counter means being the till's current client, not just standing near it,
    // because the payment is worked out for that client.
    ASSERT_TRUE(s.StepUntil([&] { return till->currentClient.Get() == driver; }, 60.f)) << "the driver reaches the counter";
    EXPECT_NEAR(till->currentPayment, bill, 1e-4f) << "the fuel is on the bill";
    EXPECT_FALSE(car->IsDrivingAway());

    const float dollars = s.saver().GetDollars();
    // The test plays the cashier: it marks the payment as pending and confirms the exact sum, with
    // no input from the player.
    till->paymentPending = true;
    till->HandlePaymentCorrect(till->currentPayment);
    EXPECT_NEAR(s.saver().GetDollars(), dollars + bill, 1e-3f);
    ASSERT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 60.f)) << "the driver walks back and gets in";
    EXPECT_FALSE(driver->gameObject()->activeSelf()) << "the driver sits in the car";
    // The pump is freed when the car starts to drive away, well before the car is destroyed, so a
    // following client need not wait for the whole way out.
    EXPECT_FALSE(s.Pump("Pump P0")->isOccupied) << "the pump is free again";
    ASSERT_TRUE(s.StepUntil([&] { return !ref; }, 60.f)) << "the car reaches the end of its way out";
    // Gives the removal of the driver and the paint copy two more frames to finish before they are
    // counted.
    s.Step(2);
    EXPECT_EQ(Drivers(), driversBefore) << "the driver went with the car";
    EXPECT_EQ(engine::Material::RunTimeCount(), materialsBefore) << "the car's paint copy is freed";
}

// A driver shopping in the store is a shopper inside: night falls while it is in, and the end of
// the day waits until it has paid and gone. It takes no place of the director's own shoppers.
TEST_F(CarClients, TheDayEndWaitsForADriverShoppingInTheStore) {
    Launch();
    ClientCar* car = Car(false);
    StoreClient* driver = car->Driver();
    ASSERT_TRUE(ArriveAndSettle(car));
    ClientManager& director = *ClientManager::Instance;
    // The driver counts as a shopper from the moment its destination is the store door. While it
    // is still at the pump it must not hold up the end of the day.
    EXPECT_FALSE(director.HasShopingClients()) << "at the pump it is not in the store yet";
    ASSERT_TRUE(s.StepUntil([&] { return driver->CurrentDestination() == ClientDestionation::StoreDoor; }, 5.f));
    EXPECT_TRUE(director.HasShopingClients());
    // The director's own list stays empty, so HasShopingClients has to take the drivers into
    // account apart from that list. A driver put on the list would use up a shopper's place.
    EXPECT_TRUE(director.shoppingClients.empty());

    // Puts the clock just short of nightfall, so a tenth of a second of stepping carries it into
    // Night with the driver still on its way.
    GameTimeManager::Instance->CurrentTime = 71999.f;
    s.StepSeconds(0.1f);
    ASSERT_EQ(GameTimeManager::Instance->CurrentDayState, DayStateType::Night);
    engine::GameObject* endDay = ui().ActionsScreen->EndDayAction.Get();
    EXPECT_FALSE(endDay->activeSelf()) << "the driver is still inside";

    Checkout* till = Environment::Instance->Supermarket->GetCheckouts().front();
    ASSERT_TRUE(s.StepUntil([&] { return till->currentClient.Get() == driver; }, 60.f));
    // Standing at the counter is not enough: the end-day action must stay hidden until the payment
    // has gone through and the driver has turned to leave.
    EXPECT_FALSE(endDay->activeSelf());
    till->paymentPending = true;
    till->HandlePaymentCorrect(till->currentPayment);
    ASSERT_TRUE(s.StepUntil([&] { return endDay->activeSelf(); }, 5.f)) << "the day can end once the driver has left";
    EXPECT_FALSE(director.HasShopingClients());
}

// A client that needs help waits at the pump: bubble, arrow, tappable pump, lamp, toast, registry.
TEST_F(CarClients, AHelpClientWaitsAtThePumpAndCallsThePlayer) {
    Launch();
    ClientCar* car = Car(true);
    ASSERT_TRUE(ArriveAndSettle(car));
    // The bubble and the toast need a moment to appear, and Shows would skip a bubble that has not
    // grown yet.
    s.StepSeconds(0.5f);
    GasPump* pump = s.Pump("Pump P0");
    EXPECT_TRUE(pump->CanInteract);
    EXPECT_TRUE(pump->arrow->activeSelf());
    // The pump manager keeps the number of waiting clients for each kind of help, washing
    // included, so the tests of the bays read it through this same call.
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithFueling), 1);
    EXPECT_TRUE(Shows(car->Driver(), "CLIENT_INFO_NEED_FUELING_HELP"));
    EXPECT_TRUE(ui().ClientNeedHelpInfo->IsVisible());
    EXPECT_EQ(ui().helpNeededText->text(), LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_FUELING"));
    EXPECT_FLOAT_EQ(car->SelfServiceBill(), 0.f) << "a helped client pays on the spot";
    // Looks through the whole scene for the lamp of the fueling kind. Lamps of other kinds are
    // passed over, and with several of this kind the last one found decides.
    bool blinking = false;
    for (engine::GameObject* root : s.world->RootObjects())
        for (ClientsHelpNeedIndicator* lamp : root->GetComponentsInChildren<ClientsHelpNeedIndicator>())
            if (lamp->helpType == HelpTypes::WithFueling) blinking = lamp->IsBlinking();
    EXPECT_TRUE(blinking) << "the fueling lamp blinks";
}

// One row of the patience table. `waited` is the time stepped after the client has begun to wait,
// so the drive in and the walk to the pump are not part of it.
struct WaitCase {
    const char* what;
    bool required;
    bool playerHolds;
    float waited;
    bool gaveUp;
};

class HelpWait : public CarClients, public ::testing::WithParamInterface<WaitCase> {};

// The patience runs out somewhere between 110 and 122 seconds in these rows, which leaves room for
// small delays in stepping. A client with RequiredHelp is still there after 400 seconds, and one
// whose pistol the player holds after 200.
TEST_P(HelpWait, GivesUpAfterTwoMinutesUnlessRequiredOrBeingHelped) {
    const WaitCase& c = GetParam();
    Launch();
    ClientCar* car = Car(true, c.required);
    ASSERT_TRUE(ArriveAndSettle(car));
    // The pistol is taken before the time passes, so the client is being helped during the whole
    // wait.
    if (c.playerHolds) s.Pump("Pump P0")->Interaction(nullptr);
    EXPECT_EQ(car->PlayerIsWhileHelping, c.playerHolds);
    s.StepSeconds(c.waited);
    // A client being helped still reports that it waits for help. Giving up can therefore be read
    // as the loss of that state in all four rows.
    EXPECT_EQ(!car->IsWaitingForHelp(), c.gaveUp) << c.what;
    if (!c.gaveUp) return;
    // Giving up has to undo what the waiting set up: the registry entry goes and the pump stops
    // answering taps. The driver then complains, walks back and the car leaves.
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithFueling), 0);
    EXPECT_FALSE(s.Pump("Pump P0")->CanInteract);
    EXPECT_TRUE(Shows(car->Driver(), "CLIENT_INFO_WAIT_FOR_FUELING_HELP_TOO_MUCH_TIME"));
    EXPECT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 15.f));
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpWait,
                         ::testing::Values(WaitCase{"not yet", false, false, 110.f, false},
                                           WaitCase{"after two minutes", false, false, 122.f, true},
                                           WaitCase{"required: never", true, false, 400.f, false},
                                           WaitCase{"player holds the pistol", false, true, 200.f, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// Tapping the pump takes the pistol for the wanted fuel and leashes the player; tapping again
// puts it back; with another tool in hand nothing happens.
TEST_F(CarClients, ThePumpHandsOutAndTakesBackThePistol) {
    Launch();
    ClientCar* car = Car(true);
    ASSERT_TRUE(ArriveAndSettle(car));
    GasPump* pump = s.Pump("Pump P0");
    FuelFiller* filler = car->fuelFiller.Get();
    ASSERT_NE(filler, nullptr);
    EXPECT_FALSE(filler->CanInteract);

    // The foreign tool is in hand before the tap. The pump must then leave that tool and the
    // client alone, or the player would lose what they hold.
    player().ShowTool<WashingGunTool>();
    pump->Interaction(nullptr);
    EXPECT_FALSE(car->PlayerIsWhileHelping) << "another tool in hand: nothing";
    player().HideCurrentTool();

    pump->Interaction(nullptr);
    // The cast gives null for an empty hand as well as for another kind of tool, so the one check
    // below covers both.
    auto* pistol = dynamic_cast<FuelingPistolTool*>(player().CurrentTool());
    ASSERT_NE(pistol, nullptr);
    EXPECT_TRUE(pistol->Accepts(car->WantedFuelType()));
    EXPECT_TRUE(car->PlayerIsWhileHelping);
    EXPECT_FALSE(pump->FuelPumpObject->activeSelf()) << "the nozzle left the pump";
    EXPECT_FALSE(pump->arrow->activeSelf());
    EXPECT_TRUE(filler->CanInteract);
    EXPECT_TRUE(filler->arrow->activeSelf());
    // The leash is a point and a distance set on the player, measured from the pump. Putting the
    // pistol back must clear the point, or the player would stay tied to a pump they no longer
    // use.
    EXPECT_EQ(player().requiredPoint.Get(), pump->transform());
    EXPECT_FLOAT_EQ(player().requiredDistance, ClientCar::kPumpLeashDistance);

    // The same Interaction call hands the pistol out or takes it back, depending on what the
    // player holds. The checks below mirror those after the first tap, so no piece of that state
    // may be left behind.
    pump->Interaction(nullptr);
    EXPECT_EQ(player().CurrentTool(), nullptr);
    EXPECT_FALSE(car->PlayerIsWhileHelping);
    EXPECT_TRUE(pump->FuelPumpObject->activeSelf());
    EXPECT_TRUE(pump->arrow->activeSelf());
    EXPECT_FALSE(filler->CanInteract);
    EXPECT_EQ(player().requiredPoint.Get(), nullptr);
}

// With clients waiting at two pumps, the pistol of one goes back only at its own pump.
TEST_F(CarClients, APistolGoesBackOnlyAtThePumpThatHandedItOut) {
    // Writes its own save instead of calling Launch, because Launch lists a single entry under
    // GasPumpsUpgrades and this test needs P1 to stand as well.
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0, 2], "FuelTypesPrices": {"0": "2.50", "1": "2.00"})", 1));
    s.Launch();
    GasPump* p0 = s.Pump("Pump P0");
    GasPump* p1 = s.Pump("Pump P1");
    ASSERT_TRUE(p0->IsActive() && p1->IsActive());
    // Both clients get RequiredHelp. The first one waits while the second car is still brought in,
    // and it must not lose patience meanwhile.
    ClientCar* first = Car(true, true, "Pump P0");
    ClientCar* second = Car(true, true, "Pump P1");
    ASSERT_TRUE(ArriveAndSettle(first));
    ASSERT_TRUE(ArriveAndSettle(second));

    p0->Interaction(nullptr);
    ASSERT_NE(dynamic_cast<FuelingPistolTool*>(player().CurrentTool()), nullptr);
    // A tap at the wrong pump must change neither side: the pistol stays in hand, the first client
    // stays the one being helped, and P1 keeps its own nozzle.
    p1->Interaction(nullptr);
    EXPECT_NE(player().CurrentTool(), nullptr) << "the other pump does not take this pistol";
    EXPECT_TRUE(first->PlayerIsWhileHelping);
    EXPECT_FALSE(second->PlayerIsWhileHelping);
    EXPECT_FALSE(p0->FuelPumpObject->activeSelf());
    EXPECT_TRUE(p1->FuelPumpObject->activeSelf());
    p0->Interaction(nullptr);
    EXPECT_EQ(player().CurrentTool(), nullptr);
    EXPECT_FALSE(first->PlayerIsWhileHelping);
    EXPECT_TRUE(p0->FuelPumpObject->activeSelf());
}

// The flap opens at the first tap and takes the pistol at the second, which starts the game.
TEST_F(CarClients, TheFlapOpensThenTakesThePistolAndStartsTheFuelingGame) {
    Launch();
    ClientCar* car = Car(true);
    ASSERT_TRUE(ArriveAndSettle(car));
    GasPump* pump = s.Pump("Pump P0");
    FuelFiller* filler = car->fuelFiller.Get();
    // The player must hold the pistol before touching the flap, as the flap does not answer until
    // the pump has handed it out.
    pump->Interaction(nullptr);
    filler->Interaction(nullptr);
    EXPECT_TRUE(filler->IsOpen());
    EXPECT_FALSE(FuelingMinigameManager::Instance->IsRunning());
    // Lets the flap swing open before the second tap. A first tap that also started the game would
    // fail the check above.
    s.StepSeconds(0.4f);
    filler->Interaction(nullptr);
    EXPECT_TRUE(FuelingMinigameManager::Instance->IsRunning());
    EXPECT_EQ(FuelingMinigameManager::Instance->FuelType(), car->WantedFuelType());
    EXPECT_FALSE(pump->CanInteract) << "the pump stops answering once the pistol is in";
    EXPECT_EQ(player().CurrentTool(), nullptr);
    // The view is switched by turning one camera object off and the other on. The player's must go
    // dark together with the flap's coming up, and the end of the game has to swap them back.
    EXPECT_FALSE(player().Camera()->activeSelf());
    EXPECT_TRUE(filler->camera->activeSelf());
    // The live virtual camera and the main camera follow the switched objects in the next frame,
    // so their state is read after one step.
    s.Step();
    engine::VirtualCamera* flapView = filler->camera->GetComponent<engine::VirtualCamera>();
    ASSERT_NE(flapView, nullptr);
    EXPECT_EQ(engine::VirtualCamera::Live(), flapView) << "the view frames the flap";
    EXPECT_NEAR(glm::distance(engine::Camera::main()->transform()->position(), filler->camera->transform()->position()), 0.f, 1e-3f);
    s.StepSeconds(0.5f);
    EXPECT_TRUE(ui().FuelingScreen->IsVisible());
    EXPECT_FALSE(PlayerInputSystem::Instance->WantsMouseCaptured()) << "the mouse is free for the screen's buttons";

    // Ends the game without pouring, which is enough to check that the view goes back to the
    // player.
    FuelingMinigameManager::Instance->FinishFueling();
    s.Step();
    EXPECT_FALSE(filler->camera->activeSelf());
    EXPECT_NE(engine::VirtualCamera::Live(), flapView) << "the player's view is back";
    EXPECT_TRUE(player().Camera()->activeSelf());
}

// One row of the helped fueling. `target` and `done` are sums of money, not units; the test
// divides them by the unit price. `drains` tells whether the cistern must lose the poured amount.
struct HelpedCase {
    const char* what;
    float target, done;
    float paid;
    const char* bubble;
    bool drains;
};

class HelpedFueling : public CarClients, public ::testing::WithParamInterface<HelpedCase> {};

// The helped fueling's end: the price paid, the bubble, the cistern and the mobile payment.
TEST_P(HelpedFueling, SettlesThePriceAndPaysOnTheSpot) {
    const HelpedCase& c = GetParam();
    Launch();
    ClientCar* car = Car(true);
    engine::Ref<ClientCar> ref = car;
    ASSERT_TRUE(ArriveAndSettle(car));
    FuelCistern* cistern = car->WantedCistern();
    const float fill = cistern->FillAmount();
    const int helpedBefore = s.saver().GetFuelingHelp();
    const float unit = car->WantedFuelType()->MyStorePrice();
    // Turns money into units, as the fuel the client wants decides the unit price. At petrol's
    // 2.50, a done sum of 59.7 is 23.88 units and a target of 60 is 24.
    const float doneAmount = c.done / unit;
    // Reports the end of the fueling directly, without playing the minigame. The values are the
    // wished and the poured units, then the wished and the poured price.
    car->OnPlayerHelpFuelingComplete({c.target / unit, doneAmount, c.target, c.done});
    s.StepSeconds(0.5f);
    EXPECT_EQ(s.saver().GetFuelingHelp(), helpedBefore + 1);
    // What is paid is limited by the wish: 60.5 poured against 60 costs 60. The cistern still
    // loses the full 60.5 worth, which is 24.2 units at 2.50.
    EXPECT_NEAR(car->FueledFuelPrice(), c.paid, 1e-4f) << c.what;
    EXPECT_TRUE(Shows(car->Driver(), c.bubble)) << c.what;
    EXPECT_NEAR(cistern->FillAmount(), c.drains ? fill - doneAmount : fill, 1e-3f);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithFueling), 0);
    EXPECT_FALSE(ui().FuelingScreen->IsVisible() && ui().FuelingScreen->isHolding);

    const float dollars = s.saver().GetDollars();
    // With nothing poured there is no cash to wait for. The driver must go back without holding
    // any out, since a payment of zero would leave the car waiting for a tap.
    if (c.paid <= 0.f) {
        s.StepSeconds(2.f);
        EXPECT_EQ(HeldMoney(car->Driver()), nullptr) << "nothing to pay";
        EXPECT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 20.f));
        EXPECT_FLOAT_EQ(s.saver().GetDollars(), dollars);
        return;
    }
    // The car must stay until the cash has been tapped, so the drive away is checked both before
    // and after the tap.
    ASSERT_TRUE(s.StepUntil([&] { return HeldMoney(car->Driver()) != nullptr; }, 2.5f)) << "the driver holds out cash";
    EXPECT_FALSE(car->IsDrivingAway());
    PaymentObject* money = HeldMoney(car->Driver());
    EXPECT_TRUE(money->isMobilePayment);
    money->Interaction(nullptr);
    s.Step();
    // The balance goes up by the price rounded to whole cents, so the expected value is rounded in
    // the same way before it is compared.
    EXPECT_NEAR(s.saver().GetDollars(), dollars + std::nearbyint(c.paid * 100.f) / 100.f, 1e-3f);
    EXPECT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 20.f));
    EXPECT_TRUE(s.StepUntil([&] { return !ref; }, 60.f));
}

// 59.7 is 0.3 short and still counts as wished, while 1.2 short gets the too-low text, so the
// tolerance lies between the two. Half a unit of money above the wish already gets the too-much
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpedFueling,
    ::testing::Values(HelpedCase{"as wished", 60.f, 59.7f, 59.7f, "CLIENT_INFO_THANKS_FOR_FUELING", true},
                      HelpedCase{"1.2 below", 60.f, 58.8f, 58.8f, "CLIENT_INFO_THANKS_FOR_FUELING_BUT_TOO_LOW_AMOUNT", true},
                      HelpedCase{"over by 0.5", 60.f, 60.5f, 60.f, "CLIENT_INFO_THANKS_FOR_FUELING_BUT_TOO_MUCH_AMOUNT", true},
                      HelpedCase{"nothing poured", 60.f, 0.f, 0.f, "CLIENT_INFO_THANKS_FOR_FUELING_BUT_TOO_LOW_AMOUNT", false}),
    [](const auto& info) { return std::to_string(info.index); });

// A driver that finds no way back to its car is put in it after a few tries, so the pump is
// freed and the car goes; one with no way to the pump is put at the pump.
TEST_F(CarClients, ADriverWithoutAPathIsPutWhereItWasGoing) {
    Launch();
    GasPump* pump = s.Pump("Pump P0");
    const glm::vec3 spot = pump->NpcUsePosition->position();
    // The spot is moved before the car is spawned, so the driver's walk to the pump has no path
    // from the start.
    pump->NpcUsePosition->SetPosition(spot + glm::vec3(0.f, 0.f, 400.f));  // far off any walkable floor
    ClientCar* car = Car(true);
    engine::Ref<ClientCar> ref = car;
    ASSERT_TRUE(s.StepUntil([&] { return car->HasArrived(); }, 40.f));
    ASSERT_TRUE(s.StepUntil([&] { return car->IsWaitingForHelp(); }, 10.f)) << "put at the pump after its tries";
    // Put back so that the second half has a single cause for its missing path: the point where
    // the driver gets into the car.
    pump->NpcUsePosition->SetPosition(spot);

    car->getInOutPoint->SetLocalPosition(glm::vec3(0.f, 0.f, 400.f));
    // Nothing poured means nothing to pay, so the driver heads straight for the car and no cash
    // has to be tapped first.
    car->OnPlayerHelpFuelingComplete({0.f, 0.f, 60.f, 0.f});
    ASSERT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 15.f)) << "put in the car after its tries";
    EXPECT_FALSE(pump->isOccupied);
    EXPECT_FALSE(car->Driver()->gameObject()->activeSelf());
    EXPECT_TRUE(s.StepUntil([&] { return !ref; }, 60.f));
}

// A wash client arrives dirty and a fueling client clean; cleaning puts the body's own texture back.
TEST_F(CarClients, DirtComesOffLeavingTheBodysOwnTexture) {
    Launch();
    engine::GameObject* sedan = s.cars().ClientCarSpawner->carsPrefabs.front().Get();
    // The first material of the prefab's body is shared by the cars made from it. Changing it for
    // a moment gives the next car a texture that can be told from the usual one.
    engine::Material* authored = sedan->GetComponent<ClientCar>()->BodyRenderer()->sharedMaterials()[0];
    const std::string was = authored->mainTexture;
    authored->mainTexture = "Textures/FloorTiles.png";
    ClientCar::Context pumpContext;
    pumpContext.TargetGasPump = s.Pump("Pump P0");
    pumpContext.CarColor = {0.2f, 0.4f, 0.6f, 1.f};
    // Spawned by hand instead of through Car, because the test needs this very prefab and not a
    // random one.
    ClientCar* fueling = s.cars().ClientCarSpawner->SpawnClientCar(sedan);
    fueling->Initialize(pumpContext);
    // Restored as soon as the car has its own copy, or later cars from this prefab would carry the
    // floor texture. The car keeping it afterwards also shows that its copy no longer depends on
    // the prefab.
    authored->mainTexture = was;

    EXPECT_FALSE(fueling->IsDirty());
    engine::Material* body = fueling->BodyRenderer()->sharedMaterials()[0];
    EXPECT_NE(body, authored) << "each car paints its own copy";
    EXPECT_EQ(body->mainTexture, "Textures/FloorTiles.png");
    EXPECT_FLOAT_EQ(body->color.b, 0.6f);
    // Dirt replaces the texture on the copy, so the car has to remember the one it replaced.
    // Cleaning must bring that one back, not a fixed default.
    fueling->SetIsDirty(true);
    EXPECT_FALSE(fueling->dirtTexture.empty());
    EXPECT_EQ(body->mainTexture, fueling->dirtTexture);
    fueling->SetIsDirty(false);
    EXPECT_EQ(body->mainTexture, "Textures/FloorTiles.png") << "the body's own texture is back";
    // The flap's renderer holds the same material object as the body, so a change of paint or dirt
    // reaches both at once.
    EXPECT_EQ(fueling->fuelFiller->pairs.front().MeshRenderer->sharedMaterials()[0], body) << "the flap wears the paint";

    ClientCar::Context wash;
    wash.TargetWashingStation = s.wash().washingStations.front().Get();
    ClientCar* washCar = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    // The car is not sent off, since the dirt is already there after Initialize.
    washCar->Initialize(wash);
    EXPECT_TRUE(washCar->IsDirty()) << "a wash client arrives dirty";
}

// A self-service wash client drives into the bay, its driver starts the automatic wash and walks
// into the store, where the wash is on its bill; a helped one waits, is washed by the player and
// pays the wash price on the spot.
TEST_F(CarClients, WashClientsAreWashedAndPayAtTheTillOrOnTheSpot) {
    Launch();
    WashingStation* bay = s.wash().washingStations.front().Get();
    ASSERT_TRUE(bay->IsAvailable());
    const float price = ClientCar::CarWashPrice();
    // A price of zero would make the checks on the bill and the payment pass without a wash being
    // charged.
    ASSERT_GT(price, 0.f);

    ClientCar::Context self;
    self.TargetWashingStation = bay;
    ClientCar* car = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    car->Initialize(self);
    car->StartMoveToTarget();
    // Fluid and count are read before the car reaches the bay, since the automatic wash starts
    // without the player and changes both.
    const float fluid = s.wash().GetCleaningFluidAmount(0);
    const int washes = s.saver().GetWashingWithoutHelp();
    ASSERT_TRUE(s.StepUntil([&] { return car->HasArrived(); }, 40.f));
    EXPECT_TRUE(car->IsDirty());
    ASSERT_TRUE(s.StepUntil([&] { return car->DidWashing; }, 30.f)) << "the automatic wash ends";
    EXPECT_FALSE(car->IsDirty());
    EXPECT_EQ(s.saver().GetWashingWithoutHelp(), washes + 1);
    EXPECT_LT(s.wash().GetCleaningFluidAmount(0), fluid);
    EXPECT_FLOAT_EQ(car->SelfServiceBill(), price) << "the wash is on the driver's bill";
    EXPECT_TRUE(s.StepUntil([&] { return car->Driver()->CurrentDestination() == ClientDestionation::StoreDoor; }, 4.f));

    // Takes the other bay, because the first car still stands in the front one while its driver is
    // in the store.
    WashingStation* other = s.wash().washingStations.back().Get();
    ClientCar::Context help;
    help.TargetWashingStation = other;
    help.ClientNeedHelp = true;
    ClientCar* helped = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    engine::Ref<ClientCar> ref = helped;
    helped->Initialize(help);
    helped->StartMoveToTarget();
    ASSERT_TRUE(s.StepUntil([&] { return helped->IsWaitingForHelp(); }, 60.f));
    s.StepSeconds(0.5f);
    EXPECT_TRUE(other->CanInteract);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 1);
    // The text key is the one used at the pumps; clients at the bays share it.
    EXPECT_TRUE(Shows(helped->Driver(), "CLIENT_INFO_NEED_FUELING_HELP"));
    EXPECT_FLOAT_EQ(helped->SelfServiceBill(), 0.f);
    other->Interaction(nullptr);
    ASSERT_TRUE(WashingMinigameManager::Instance->IsRunning());
    // Longer than the patience of a client nobody helps, which gives up by 122 seconds. The gun in
    // the player's hand must hold that off.
    s.StepSeconds(150.f);
    EXPECT_TRUE(helped->IsWaitingForHelp()) << "no giving up while the player holds the gun";
    // Completes the wash at once, so the test needs no aiming or spraying.
    WashingMinigameManager::Instance->Finish();
    EXPECT_FALSE(helped->IsDirty());
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 0);
    ASSERT_TRUE(s.StepUntil([&] { return HeldMoney(helped->Driver()) != nullptr; }, 2.5f));
    // Read just before the tap, so that the difference is the payment for this wash.
    const float dollars = s.saver().GetDollars();
    HeldMoney(helped->Driver())->Interaction(nullptr);
    s.Step();
    EXPECT_NEAR(s.saver().GetDollars(), dollars + price, 1e-3f);
    EXPECT_TRUE(s.StepUntil([&] { return helped->IsDrivingAway(); }, 20.f));
    EXPECT_FALSE(other->isOccupied);
    EXPECT_TRUE(s.StepUntil([&] { return !ref; }, 60.f));
}

// A helped wash client that nobody helps gives up like one at a pump: the bay stops answering.
TEST_F(CarClients, AWashClientNobodyHelpsGivesUpAndTheBayForgetsIt) {
    Launch();
    WashingStation* bay = s.wash().washingStations.front().Get();
    ClientCar::Context help;
    help.TargetWashingStation = bay;
    help.ClientNeedHelp = true;
    ClientCar* car = s.cars().ClientCarSpawner->SpawnRandomClientCar();
    car->Initialize(help);
    car->StartMoveToTarget();
    ASSERT_TRUE(s.StepUntil([&] { return car->IsWaitingForHelp(); }, 60.f));
    // The same wait as in the row that gives up at a pump, so pumps and bays share one patience.
    s.StepSeconds(122.f);
    EXPECT_FALSE(car->IsWaitingForHelp());
    EXPECT_FALSE(bay->CanInteract);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithWashing), 0);
    EXPECT_TRUE(s.StepUntil([&] { return car->IsDrivingAway(); }, 15.f));
    // Giving up alone does not free the bay for others: the car is still in it until it drives
    // away.
    EXPECT_FALSE(bay->isOccupied);
}

}  // namespace
