/*
 * Carries one client's visit as a chain of callbacks: the car follows a spline in, the driver
 * walks to the pump or wash bay, is served, gets back in, and the car follows the exit spline
 * until it is destroyed. At the target, context.ClientNeedHelp picks between self-service after a
 * short delay and a wait for the player that can time out. Self-service drivers who were served go
 * shopping first. Initialize must run before StartMoveToTarget, as it sets the target. The
 * goingBack and targetFreed flags keep the leaving steps from running twice.
 */
#include "game/station/ClientCar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/Utils.h"
#include "game/core/save/DataSaver.h"
#include "game/player/FuelingPistolTool.h"
#include "game/player/PlayerObject.h"
#include "game/station/CisternsManager.h"
#include "game/station/ClientCarManager.h"
#include "game/station/ClientCarSpawner.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelFiller.h"
#include "game/station/FuelType.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/WashingData.h"
#include "game/station/WashingStation.h"
#include "game/station/WashingStationsManager.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientModel.h"
#include "game/store/ClientSpawner.h"
#include "game/store/StoreClient.h"
#include "game/store/WalkingClient.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(ClientCar);

void ClientCar::Reflect(engine::TypeBuilder<ClientCar>& t) {
    t.Inherit<Vehicle>();
    t.Field("getInOutPoint", &ClientCar::getInOutPoint);
    t.Field("bodyRenderer", &ClientCar::bodyRenderer);
    t.Field("bodyMaterialIndex", &ClientCar::bodyMaterialIndex);
    t.Field("fuelFiller", &ClientCar::fuelFiller);
    t.Field("dirtTexture", &ClientCar::dirtTexture);
}

namespace {
PlayerObject* Player() {
    PlayerManager* pm = PlayerManager::Instance;
    return pm ? pm->PlayerObject() : nullptr;
}
MainUIManager* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->mainUIManager.Get() : nullptr;
}
ClientModel* ModelOf(StoreClient* driver) { return driver ? driver->ClientModel() : nullptr; }
// Null when any link from driver to agent is missing, so callers test only the result.
engine::NavMeshAgent* AgentOf(StoreClient* driver) {
    WalkingClient* walker = driver ? driver->WalkingClient() : nullptr;
    return walker ? walker->agent.Get() : nullptr;
}
}  // namespace

GasPump* ClientCar::TargetGasPump() const { return targetGasPump.Get(); }
WashingStation* ClientCar::TargetWashingStation() const { return targetWashingStation.Get(); }
StoreClient* ClientCar::Driver() const { return storeClient.Get(); }

// --- creation -----------------------------------------------------------------------------

void ClientCar::Initialize(const Context& newContext) {
    context = newContext;
    FuelingHelpDone = false;
    CreateDriver();
    // Painting comes before the filler is set up, because the filler is handed the material copy
    // made here.
    Paint(context.CarColor);
    // If the context names both a pump and a bay, the pump wins and the bay is never told of this
    // car.
    if (GasPump* pump = context.TargetGasPump) {
        SetTargetGasPump(pump);
        if (FuelFiller* filler = fuelFiller.Get()) filler->Initialize(this, paint, pump->LinePoint.Get());
    } else if (WashingStation* bay = context.TargetWashingStation) {
        SetTargetWashingStation(bay);
        if (FuelFiller* filler = fuelFiller.Get()) filler->Initialize(this, paint);
    }
    // A wash client arrives dirty, a fueling client clean.
    SetIsDirty(!targetGasPump);
}

// The driver is made along with the car but stays inactive, with its agent off, until GetOutOfCar.
// On failure storeClient is not set, and OnEndReached later sends the car away without service.
void ClientCar::CreateDriver() {
    ClientManager* director = ClientManager::Instance;
    ClientSpawner* spawner = director ? director->ClientSpawner.Get() : nullptr;
    WalkingClient* person = spawner ? spawner->SpawnPerson(transform()) : nullptr;
    StoreClient* driver = person ? person->GetComponent<StoreClient>() : nullptr;
    if (!driver) {
        if (person) engine::Destroy(person->gameObject());
        engine::Log::Error("ClientCar: no driver could be made for the car");
        return;
    }
    if (engine::NavMeshAgent* agent = AgentOf(driver)) agent->SetEnabled(false);
    driver->gameObject()->SetActive(false);
    driver->SetClientCar(this);
    storeClient = driver;
    clientIn = true;
}

void ClientCar::Paint(const engine::Color& c) {
    engine::Renderer* body = bodyRenderer.Get();
    if (!body) return;
    std::vector<engine::Material*> materials = body->sharedMaterials();
    // A body without the expected material slot keeps its look, and paint stays null; later uses
    // of paint have to allow for that.
    if (bodyMaterialIndex < 0 || bodyMaterialIndex >= static_cast<int>(materials.size())) return;
    engine::Material* original = materials[static_cast<std::size_t>(bodyMaterialIndex)];
    // One copy per car, made once: a second Initialize repaints it instead of leaking another.
    if (!paint) {
        paint = engine::Material::Instantiate(original);
        // Kept so that OnDestroy can put it back before the copy is released.
        originalPaint = original;
        bodyTexture = original ? original->mainTexture : std::string();
    }
    paint->color = c;
    materials[static_cast<std::size_t>(bodyMaterialIndex)] = paint;
    // The list edited above is a local vector, so it must be handed back for the renderer to use
    // the copy.
    body->SetSharedMaterials(materials);
}

void ClientCar::SetIsDirty(bool on) {
    dirty = on;
    // Clean again means the body's own texture, not none.
    if (paint) paint->mainTexture = on && !dirtTexture.empty() ? dirtTexture : bodyTexture;
}

// Naming the target also tells the pump that a car is coming. FreeTarget's Release is the other
// half of this pair.
void ClientCar::SetTargetGasPump(GasPump* pump) {
    targetGasPump = pump;
    if (pump) pump->SetIncomingClientCar();
}

void ClientCar::SetTargetWashingStation(WashingStation* bay) {
    targetWashingStation = bay;
    if (bay) bay->SetIncomingClientCar();
}

// --- driving ------------------------------------------------------------------------------

void ClientCar::StartMoveToTarget() {
    engine::SplinePath* path = nullptr;
    if (GasPump* pump = targetGasPump.Get()) {
        // Set before Drive, because StartNextFrame and OnEndReached both branch on the
        // destination.
        clientCarDestination = ClientCarDestination::GasPump;
        path = pump->InSpline.Get();
    } else if (WashingStation* bay = targetWashingStation.Get()) {
        clientCarDestination = ClientCarDestination::WashingStation;
        path = bay->InSpline.Get();
    } else {
        return;
    }
    Drive(path);
}

void ClientCar::Drive(engine::SplinePath* path) {
    SetFollowedPath(path);
    StartCoroutine(StartNextFrame());
}

engine::Routine ClientCar::StartNextFrame() {
    co_await engine::NextFrame{};
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        // Dropping the old subscription first leaves one handler per car, so a path's end is not
        // handled twice if Drive runs again.
        follower->onEndReached.Unsubscribe(endToken);
        endToken = follower->onEndReached.Subscribe(this, [this](double) { OnEndReached(); });
    }
    // A car driving away does not look ahead: the cars queued behind it must not block it.
    StartMove(clientCarDestination != ClientCarDestination::OutOfCity);
}

// Serves the end of both trips, in and out. DriveAway also calls it directly when there is no exit
// path.
void ClientCar::OnEndReached() {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->onEndReached.Unsubscribe(endToken);
    endToken = 0;
    if (clientCarDestination == ClientCarDestination::OutOfCity) {
        // Without a manager the car still has to go, so it destroys itself.
        if (ClientCarManager* manager = ClientCarManager::Instance) manager->DestroyClientCar(this);
        else engine::Destroy(gameObject());
        return;
    }
    arrived = true;
    StopMove();
    SetCheckObstacles(false);
    // Must come before any walk: until then the driver is inactive and its agent is off.
    GetOutOfCar();
    if (clientCarDestination == ClientCarDestination::GasPump) {
        GasPump* pump = targetGasPump.Get();
        StoreClient* driver = Driver();
        if (!pump || !driver) {
            // Nobody to serve: the car frees the pump and goes.
            GoBackToCar();
            return;
        }
        if (ClientModel* model = ModelOf(driver)) model->PlayWalk();
        WalkDriverTo(pump->NpcUsePosition.Get(), [this] { PumpStep(); });
    } else if (clientCarDestination == ClientCarDestination::WashingStation) {
        WashingStation* bay = targetWashingStation.Get();
        StoreClient* driver = Driver();
        if (!bay || !driver) {
            GoBackToCar();
            return;
        }
        if (ClientModel* model = ModelOf(driver)) model->PlayWalk();
        // A client who wants help stands at a different spot from one who washes the car alone.
        engine::Transform* spot = context.ClientNeedHelp ? bay->NpcNeedHelpPosition.Get() : bay->NpcUsePosition.Get();
        WalkDriverTo(spot, [this] { WashingStationStep(); });
    }
}

// --- at the wash bay ----------------------------------------------------------------------

void ClientCar::WashingStationStep() {
    WashingStation* bay = targetWashingStation.Get();
    StoreClient* driver = Driver();
    WashingStationsManager* wash = WashingStationsManager::Instance;
    // Fluid is judged once, on arrival. The delayed self-service branch uses this captured value
    // and not the level three seconds later.
    const bool fluid = wash && wash->GetCleaningFluidAmount(0) > 0.f;
    if (!bay) {
        GoBackToCar();
        return;
    }
    if (!context.ClientNeedHelp) {
        if (ClientModel* model = ModelOf(driver)) model->PlayBuy();
        DelayedAction(3.f, [this, fluid] {
            // Driver and bay are looked up again after the delay, since either may have gone in
            // the meantime.
            StoreClient* d = Driver();
            WashingStation* b = targetWashingStation.Get();
            if (fluid && b) {
                if (ClientModel* model = ModelOf(d)) model->PlayIdle();
                b->StartAutoWashing(this, [this] { OnAutoWashingDone(); });
                return;
            }
            if (d) d->ShowWashingFailure();
            DelayedAction(1.f, [this] { GoBackToCar(); });
        });
        return;
    }
    if (ClientModel* model = ModelOf(driver)) model->PlayIdle();
    if (!fluid) {
        if (driver) driver->ShowWashingFailure();
        DelayedAction(1.f, [this] { GoBackToCar(); });
        return;
    }
    if (driver) driver->ShowNeedFuelingHelp();
    // Tells OnDestroy that the help registry must still be left if the car goes during the wait.
    waitingForHelp = true;
    // The bay takes the player's taps, the help registry and the toast; the car keeps the wait.
    bay->StartWaitingForHelp(this, [this] { OnHelpedWashingDone(); });
    StartWaitForHelpRoutine();
}

void ClientCar::OnAutoWashingDone() {
    // SelfServiceBill charges the wash only when this is set; a failed wash therefore costs
    // nothing.
    DidWashing = true;
    SetIsDirty(false);
    DelayedAction(2.f, [this] {
        SendDriverShopping();
    });
}

// A self-service driver walks into the store and shops; it counts as a shopper inside until it
// leaves, so the day does not end while it is still in the store.
void ClientCar::SendDriverShopping() {
    StoreClient* driver = Driver();
    if (!driver) {
        GoBackToCar();
        return;
    }
    // Registered before the walk to the store begins, so the driver already counts on the way
    // there.
    if (ClientManager* director = ClientManager::Instance) director->AddShoppingDriver(driver);
    driver->GoToStoreDoorThenTakeProductsOrGoCheckout();
}

void ClientCar::OnHelpedWashingDone() {
    SetIsDirty(false);
    // Stopped as soon as the wash is done, or the timeout could still send GiveUpWaiting to a
    // client who has been served.
    StopWaitForHelpRoutine();
    waitingForHelp = false;
    PlayerIsWhileHelping = false;
    if (StoreClient* d = Driver()) d->HideAllInfosInstant();
    DelayedAction(2.f, [this] {
        if (StoreClient* d = Driver()) d->StartMobilePayment();
        else GoBackToCar();
    });
}

void ClientCar::GetOutOfCar() {
    StoreClient* driver = Driver();
    if (!driver) return;
    engine::Transform* door = getInOutPoint ? getInOutPoint.Get() : transform();
    driver->transform()->SetPosition(door->position());
    driver->transform()->SetRotation(door->rotation());
    driver->gameObject()->SetActive(true);
    if (engine::NavMeshAgent* agent = AgentOf(driver)) {
        // The agent comes on only after the driver is placed and active, and is then warped to the
        // door, so its walk starts beside the car and not where the driver was spawned.
        agent->SetEnabled(true);
        agent->Warp(door->position());
    }
    clientIn = false;
}

void ClientCar::GetInCar() {
    StoreClient* driver = Driver();
    if (driver) {
        if (WalkingClient* walker = driver->WalkingClient()) {
            // Drops the arrival check and its callback, so a walk that was cut short cannot start
            // its next step once the driver is inside.
            walker->checkDestinationReached = false;
            walker->moveDone = nullptr;
        }
        if (engine::NavMeshAgent* agent = AgentOf(driver)) agent->SetEnabled(false);
        driver->gameObject()->SetActive(false);
    }
    clientIn = true;
}

// Calls onArrived even when there is no point or no walker, so that the visit goes on instead of
// stalling. A refused move is tried again after kRetrySeconds. Were kMaxWalkTries 3, the calls
// with tries 0 and 1 would plan another attempt and the call with tries 2 would put the driver on
// the spot.
void ClientCar::WalkDriverTo(engine::Transform* point, std::function<void()> onArrived, int tries) {
    StoreClient* driver = Driver();
    WalkingClient* walker = driver ? driver->WalkingClient() : nullptr;
    if (!point || !walker) {
        if (onArrived) onArrived();
        return;
    }
    if (walker->TryMove(point->position(), onArrived)) return;
    if (tries + 1 < kMaxWalkTries) {
        // The point is held as a Ref and resolved again after the wait, because a plain pointer
        // could outlive its transform.
        DelayedAction(kRetrySeconds, [this, ref = engine::Ref<engine::Transform>(point), onArrived, tries] {
            WalkDriverTo(ref.Get(), onArrived, tries + 1);
        });
        return;
    }
    // No way there: the driver is put on the spot rather than standing beside the car for good.
    engine::Log::Warning("ClientCar: the driver finds no path and is put where it was going");
    if (engine::NavMeshAgent* agent = AgentOf(driver)) agent->Warp(point->position());
    driver->transform()->SetPosition(point->position());
    if (onArrived) onArrived();
}

void ClientCar::DelayedAction(float delay, std::function<void()> action) {
    if (!action) return;
    StartCoroutine(Delayed(delay, std::move(action)));
}

// The action is taken by value so that the coroutine owns it across the wait; a reference would
// dangle once the caller had returned.
engine::Routine ClientCar::Delayed(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds{delay};
    action();
}

// --- at the pump --------------------------------------------------------------------------

float ClientCar::SelfServiceAmount(int wish, float cisternFill) {
    // Sells whole units only: a wish of 20 with 12.7 in the cistern gives 12, and with 0.6 left it
    // gives 0. A negative fill counts as 0.
    return static_cast<float>(std::min(wish, static_cast<int>(std::max(cisternFill, 0.f))));
}

// Picks at random among the pump's active fuels without looking at their stock; an empty cistern
// only shows up later, in PumpStep. Both results are cleared first, so with no pump or no fuels
// they stay null and the client is turned away.
void ClientCar::ChooseWantedFuel() {
    wantedFuelType = nullptr;
    wantedCistern = nullptr;
    GasPump* pump = targetGasPump.Get();
    if (!pump) return;
    const std::vector<::FuelType*> fuels = pump->ActiveFuelTypes();
    if (fuels.empty()) return;
    wantedFuelType = fuels[static_cast<std::size_t>(Utils::RandomIndex(static_cast<int>(fuels.size())))];
    if (CisternsManager* cisterns = CisternsManager::Instance) wantedCistern = cisterns->FindCisternWithFuelType(wantedFuelType);
}

void ClientCar::PumpStep() {
    ChooseWantedFuel();
    StoreClient* driver = Driver();
    GasPump* pump = targetGasPump.Get();
    if (context.ClientNeedHelp) {
        if (FuelFiller* filler = fuelFiller.Get()) filler->SetFuelType(wantedFuelType);
        if (ClientModel* model = ModelOf(driver)) model->PlayIdle();
        // A missing cistern is treated like an empty one.
        const float fill = wantedCistern ? wantedCistern->FillAmount() : 0.f;
        engine::Log::Info(fmt::format("Wanted cister fill amount: {}", fill));
        if (fill > 0.f && pump) {
            if (driver) driver->ShowNeedFuelingHelp();
            pump->SetEnablePlayerInteraction(true);
            pump->SetArrowActive(true);
            // Clearing first leaves this car's handler as the only one, so a single tap is not
            // handled twice.
            pump->ClearOnPlayerInteractionAction();
            pump->AddOnPlayerInteraction([this] { OnPumpInteraction(); });
            waitingForHelp = true;
            if (GasPumpsManager* pumps = GasPumpsManager::Instance) pumps->AddClientToHelpNeeded(this, HelpTypes::WithFueling);
            if (MainUIManager* ui = Hub()) ui->ShowClientNeedHelpInfo(HelpTypes::WithFueling);
            StartWaitForHelpRoutine();
        } else {
            fuelUpFuelType = nullptr;
            fueledFuelAmount = 0.f;
            fueledFuelPrice = 0.f;
            if (driver) driver->ShowFuelFailure();
            DelayedAction(1.f, [this] { GoBackToCar(); });
        }
        return;
    }
    if (ClientModel* model = ModelOf(driver)) model->PlayBuy();
    SelfServiceFueling();
    // All three are tested because a fuel can be set while the amount is 0, as when less than one
    // whole unit is left.
    if (fuelUpFuelType && fueledFuelPrice > 0.f && fueledFuelAmount > 0.f) {
        DelayedAction(3.f, [this] {
            SendDriverShopping();
        });
        return;
    }
    DelayedAction(3.f, [this] {
        if (StoreClient* d = Driver()) d->ShowFuelFailure();
        DelayedAction(1.f, [this] { GoBackToCar(); });
    });
}

// Works out the sale and takes the fuel at once, before the driver has paid. A wish of 30 at a
// price of 2 with 12.7 in the cistern gives 12 units and a bill of 24, and leaves 0.7 behind.
void ClientCar::SelfServiceFueling() {
    fuelUpFuelType = nullptr;
    fueledFuelAmount = 0.f;
    fueledFuelPrice = 0.f;
    FuelCistern* cistern = wantedCistern;
    if (cistern && wantedFuelType && cistern->FillAmount() > 0.f) {
        fuelUpFuelType = wantedFuelType;
        fueledFuelAmount = SelfServiceAmount(engine::Random::Range(kMinSelfServiceUnits, kMaxSelfServiceUnits + 1),
                                             cistern->FillAmount());
        fueledFuelPrice = wantedFuelType->MyStorePrice() * fueledFuelAmount;
        engine::Log::Info(fmt::format("Set price: {} {}", fueledFuelPrice, wantedFuelType->MyStorePrice()));
    }
    // Beyond this line cistern cannot be null, since fuelUpFuelType is only set when there is one.
    if (!fuelUpFuelType || fueledFuelPrice <= 0.f || fueledFuelAmount <= 0.f) return;
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseFuelingWithoutHelp();
    cistern->SetFillAmount(std::max(cistern->FillAmount() - fueledFuelAmount, 0.f), true);
}

// Gives 0 for a helped client, who pays through StartMobilePayment instead, so the visit is not
// billed twice. For the others the target in the context decides between fuel and wash.
float ClientCar::SelfServiceBill() const {
    if (context.ClientNeedHelp) return 0.f;
    if (context.TargetGasPump) return std::max(fueledFuelPrice, 0.f);
    return DidWashing ? CarWashPrice() : 0.f;
}

float ClientCar::CarWashPrice() {
    WashingStationsManager* wash = WashingStationsManager::Instance;
    return wash && wash->WashingData ? wash->WashingData->PaymentAmount() : 0.f;
}

// Works as a switch: an empty-handed tap takes the pistol, and a tap with this pump's pistol in
// hand puts it back. With another tool in hand nothing happens.
void ClientCar::OnPumpInteraction() {
    PlayerObject* player = Player();
    GasPump* pump = targetGasPump.Get();
    if (!player || !pump) return;
    PlayerTool* tool = player->CurrentTool();
    FuelFiller* filler = fuelFiller.Get();
    if (!tool) {
        // While this is set, WaitForHelp does not give up, so the client stays as long as the
        // player holds the pistol.
        PlayerIsWhileHelping = true;
        pump->SetArrowActive(false);
        player->ShowFuelPistol(pump->LinePoint.Get(), wantedFuelType);
        pump->PickUpFuelPump();
        if (filler) filler->OnPickupFuelingPistol();
        // Lifted again when the pistol is put back or the fueling is complete.
        player->SetRequiredPointDistance(pump->transform(), kPumpLeashDistance);
    } else if (dynamic_cast<FuelingPistolTool*>(tool) && PlayerIsWhileHelping) {
        // Only the pistol this pump handed out goes back here: another pump's pistol stays in the
        // hand, or that pump would keep its nozzle out and its client would wait on for good.
        PlayerIsWhileHelping = false;
        pump->SetArrowActive(true);
        player->HideCurrentTool();
        pump->ReleaseFuelPump();
        if (filler) filler->OnPickdownFuelingPistol();
        player->ClearRequiredPoint();
    }
}

void ClientCar::OnPutInFuelingPistolToFuelFiller() {
    GasPump* pump = targetGasPump.Get();
    if (!pump) return;
    // With the pistol in the car, a tap on the pump must no longer put it back.
    // PlayerIsWhileHelping stays set, so the client does not give up during the fueling.
    pump->ClearOnPlayerInteractionAction();
    pump->SetEnablePlayerInteraction(false);
    pump->SetArrowActive(false);
}

ClientCar::HelpedOutcome ClientCar::HelpedFuelingOutcome(float targetPrice, float donePrice) {
    if (donePrice <= 0.001f) return HelpedOutcome::TooLittle;
    if (std::fabs(targetPrice - donePrice) < 0.5f) return HelpedOutcome::AsWished;
    if (donePrice < targetPrice) return HelpedOutcome::Less;
    return HelpedOutcome::More;
}

void ClientCar::OnPlayerHelpFuelingComplete(const FuelingMinigameManager::FinishContext& finish) {
    RegisterFuelingHelp();
    PlayerObject* player = Player();
    MainUIManager* ui = Hub();
    if (player) player->ClearRequiredPoint();
    if (ui && ui->FuelingScreen) ui->FuelingScreen->Hide();
    // The client has been served, so its timeout must not fire during the thanks and the payment.
    StopWaitForHelpRoutine();
    if (GasPump* pump = targetGasPump.Get()) pump->ReleaseFuelPump();
    if (FuelFiller* filler = fuelFiller.Get()) filler->OnFuelingFinish();
    if (player) player->SetCameraActive(true);
    if (ui && ui->ActionsScreen) ui->ActionsScreen->Show();
    PlayerIsWhileHelping = false;
    FuelingHelpDone = true;

    // The amount is what was really poured; the switch below sets only the price the client pays.
    fueledFuelAmount = finish.DoneFuelAmount;
    fuelUpFuelType = wantedFuelType;
    StoreClient* driver = Driver();
    if (driver) driver->HideAllInfosInstant();
    const HelpedOutcome outcome = HelpedFuelingOutcome(finish.TargetFuelPrice, finish.DoneFuelPrice);
    switch (outcome) {
        case HelpedOutcome::TooLittle:
            fueledFuelPrice = 0.f;
            if (driver) driver->ShowThanksForFuelingButLowAmount();
            break;
        case HelpedOutcome::AsWished:
            fueledFuelPrice = finish.DoneFuelPrice;
            if (driver) driver->ShowThanksForFueling();
            break;
        case HelpedOutcome::Less:
            fueledFuelPrice = finish.DoneFuelPrice;
            if (driver) driver->ShowThanksForFuelingButLowAmount();
            break;
        case HelpedOutcome::More:
            // The client pays no more than it asked for.
            fueledFuelPrice = finish.TargetFuelPrice;
            if (driver) driver->ShowThanksForFuelingButTooMuchAmount();
            break;
    }
    // The cistern loses all the fuel poured, even the part nobody pays for: asked for 20 and given
    // 25, the client pays 20 but the fuel for 25 is gone. TooLittle takes nothing.
    if (outcome != HelpedOutcome::TooLittle && wantedCistern)
        wantedCistern->SetFillAmount(std::max(wantedCistern->FillAmount() - fueledFuelAmount, 0.f), true);
    LeaveHelpRegistry();
    DelayedAction(2.f, [this] {
        StoreClient* d = Driver();
        // TooLittle has set the price to 0, so that driver skips the payment and walks straight
        // back.
        if (fueledFuelPrice > 0.f && d) d->StartMobilePayment();
        else GoBackToCar();
    });
}

void ClientCar::RegisterFuelingHelp() {
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseFuelingHelp();
}

void ClientCar::OnMobilePaymentDone() {
    if (StoreClient* driver = Driver()) driver->HideAllInfosInstant();
    DelayedAction(1.f, [this] { GoBackToCar(); });
}

// --- waiting for help ---------------------------------------------------------------------

void ClientCar::StartWaitForHelpRoutine() {
    // Ends an earlier wait first, so that one car never has two timeouts running.
    StopWaitForHelpRoutine();
    waitForHelpRoutine = StartCoroutine(WaitForHelp());
}

void ClientCar::StopWaitForHelpRoutine() {
    if (waitForHelpRoutine) StopCoroutine(waitForHelpRoutine);
    waitForHelpRoutine = {};
}

engine::Routine ClientCar::WaitForHelp() {
    // A client that requires help waits until it gets it.
    if (context.RequiredHelp) co_return;
    // The wait is a minimum and not a hard limit: if the player is helping when it ends, the
    // routine looks again every kHelpLookSeconds and gives up only once the help has stopped.
    co_await engine::WaitForSeconds{kHelpWaitSeconds};
    while (IsPlayerHelping()) co_await engine::WaitForSeconds{kHelpLookSeconds};
    // Cleared before giving up, because this routine is about to end and a later stop must not act
    // on its old handle.
    waitForHelpRoutine = {};
    GiveUpWaiting();
}

bool ClientCar::IsPlayerHelping() const {
    // At a bay the bay's own state counts; the car's flag tracks only help at the pump.
    if (WashingStation* bay = targetWashingStation.Get()) return bay->PlayerIsWhileHelping();
    return PlayerIsWhileHelping;
}

void ClientCar::GiveUpWaiting() {
    LeaveHelpRegistry();
    if (GasPump* pump = targetGasPump.Get()) {
        // The handler refers to this car, so it is removed before the car leaves and a tap can no
        // longer reach it.
        pump->ClearOnPlayerInteractionAction();
        pump->SetEnablePlayerInteraction(false);
        pump->SetArrowActive(false);
    }
    if (StoreClient* driver = Driver()) {
        driver->HideAllInfosInstant();
        driver->ShowFuelHelpFailure();
    }
    DelayedAction(3.f, [this] { GoBackToCar(); });
}

// Ends the wait on the side of the pump or the bay. The bay is told only while it still holds this
// car, or the call could end another client's wait.
void ClientCar::LeaveHelpRegistry() {
    waitingForHelp = false;
    // At a bay the bay forgets this car's wash, stops taking taps and takes it off the registry.
    if (WashingStation* bay = targetWashingStation.Get(); bay && bay->clientCar.Get() == this) bay->StopWaitingForHelp();
    if (GasPumpsManager* pumps = GasPumpsManager::Instance) pumps->RemoveClientFromHelpNeeded(this);
}

// --- leaving ------------------------------------------------------------------------------

void ClientCar::GoBackToCar() {
    // Repeats until the way back has begun. walkBackTries limits the refusals, so this does not go
    // on for ever.
    if (!GoGetInCarAndDriveOutCity()) DelayedAction(kRetrySeconds, [this] { GoBackToCar(); });
}

// Releases the target at most once per car, though leaving, DriveAway and OnDestroy all call it.
// Without the flag a late call could release a pump or bay that has since been given to another
// car.
void ClientCar::FreeTarget() {
    if (targetFreed) return;
    targetFreed = true;
    if (GasPump* pump = targetGasPump.Get()) pump->Release();
    else if (WashingStation* bay = targetWashingStation.Get()) bay->Release();
}

bool ClientCar::GoGetInCarAndDriveOutCity() {
    // A second request while the driver is already on the way counts as done and starts nothing
    // new.
    if (goingBack) return true;
    StoreClient* driver = Driver();
    WalkingClient* walker = driver ? driver->WalkingClient() : nullptr;
    engine::Transform* door = getInOutPoint ? getInOutPoint.Get() : transform();
    if (driver && !clientIn && walker) {
        if (!walker->TryMove(door->position(), [this] {
                GetInCar();
                DelayedAction(1.f, [this] { DriveAway(); });
            })) {
            // Tried again by the caller; after a few tries the driver is put in the car instead.
            if (++walkBackTries < kMaxWalkTries) return false;
            engine::Log::Warning("ClientCar: the driver finds no way back and is put in the car");
            goingBack = true;
            FreeTarget();
            GetInCar();
            DelayedAction(1.f, [this] { DriveAway(); });
            return true;
        }
        goingBack = true;
        // The target is released when the driver sets off, not when the car has driven away.
        FreeTarget();
        if (ClientModel* model = ModelOf(driver)) model->PlayWalk();
        return true;
    }
    // Nobody to walk back (the driver sits in the car or is gone).
    goingBack = true;
    // The same steps as after a walk, only without the walk; GetInCar copes with a missing driver.
    FreeTarget();
    GetInCar();
    DelayedAction(1.f, [this] { DriveAway(); });
    return true;
}

void ClientCar::DriveAway() {
    engine::SplinePath* out = nullptr;
    // FreeTarget releases the target but keeps the reference, so the exit path can still be read
    // here.
    if (GasPump* pump = targetGasPump.Get()) out = pump->OutSpline.Get();
    else if (WashingStation* bay = targetWashingStation.Get()) out = bay->OutSpline.Get();
    FreeTarget();
    // Must be set before either way out below: OnEndReached removes the car only for this
    // destination and would otherwise treat it as arriving again.
    clientCarDestination = ClientCarDestination::OutOfCity;
    if (ClientCarManager* manager = ClientCarManager::Instance; manager && manager->ClientCarSpawner)
        manager->ClientCarSpawner->RemoveClientCar(this);
    if (!out) {
        // With no exit path the car is removed on the spot.
        OnEndReached();
        return;
    }
    Drive(out);
}

void ClientCar::OnDestroy() {
    // The driver rides with the car: it goes when the car goes.
    if (StoreClient* driver = Driver()) engine::Destroy(driver->gameObject());
    storeClient = nullptr;
    if (waitingForHelp) LeaveHelpRegistry();
    // Covers a car destroyed before it began to leave, whose pump or bay would otherwise stay
    // reserved.
    FreeTarget();
    if (paint) {
        // Nothing may keep drawing with the copy: the body and the flap get the authored paint back.
        auto restore = [this](engine::Renderer* r) {
            if (!r) return;
            std::vector<engine::Material*> materials = r->sharedMaterials();
            // Swaps by pointer, so slots that hold other materials stay as they are.
            std::replace(materials.begin(), materials.end(), paint, originalPaint);
            r->SetSharedMaterials(materials);
        };
        restore(bodyRenderer.Get());
        if (FuelFiller* filler = fuelFiller.Get())
            for (FuelFiller::Pair& pair : filler->pairs) restore(pair.MeshRenderer.Get());
        // Comes after both restores, while the copy is no longer in the body's or the filler
        // pairs' material lists.
        engine::Material::Release(paint);
        paint = nullptr;
    }
}
