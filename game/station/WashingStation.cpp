/*
 * Runs a bay through two separate flows that each end in a fluid charge, a saved count and a
 * callback to the client. The automatic one is a timed coroutine. The helped one arms a tap
 * handler, and taps move the gun between bay and player; the gun's events then drive the shared
 * minigame, whose completion comes back through HelpedWashComplete. gunInHand and heldGun tell
 * whether this bay's gun is out, and a non-empty OnPlayerInteraction marks a client still waiting.
 * Init has to run before price and fluid changes reach the signs.
 */
#include "game/station/WashingStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/path/SplinePath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/save/DataSaver.h"
#include "game/player/PlayerObject.h"
#include "game/player/WashingGunTool.h"
#include "game/station/ClientCar.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/WashingData.h"
#include "game/station/WashingMinigameManager.h"
#include "game/station/WashingStationsManager.h"
#include "game/store/PriceLabel.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/WashingProgressUI.h"

ENGINE_REGISTER_COMPONENT(WashingStation);

void WashingStation::Reflect(engine::TypeBuilder<WashingStation>& t) {
    t.Inherit<Interactable>();
    t.Field("InSpline", &WashingStation::InSpline);
    t.Field("OutSpline", &WashingStation::OutSpline);
    t.Field("NpcUsePosition", &WashingStation::NpcUsePosition);
    t.Field("NpcNeedHelpPosition", &WashingStation::NpcNeedHelpPosition);
    t.Field("AutoWashingDuration", &WashingStation::AutoWashingDuration);
    t.Field("WashingParticles", &WashingStation::WashingParticles);
    t.Field("CenterPoint", &WashingStation::CenterPoint);
    t.Field("priceLabel", &WashingStation::priceLabel);
    t.Field("washingGun", &WashingStation::washingGun);
    t.Field("arrow", &WashingStation::arrow);
    t.Field("lowSupplyInfo", &WashingStation::lowSupplyInfo);
}

namespace {
::WashingData* WashPrice() {
    WashingStationsManager* wash = WashingStationsManager::Instance;
    return wash ? wash->WashingData : nullptr;
}
// Without a manager the stock counts as 0, which makes a bay unavailable and turns its low-supply
// sign on at the next update.
float FluidInStock() {
    WashingStationsManager* wash = WashingStationsManager::Instance;
    return wash ? wash->GetCleaningFluidAmount(0) : 0.f;
}
PlayerObject* Player() {
    PlayerManager* players = PlayerManager::Instance;
    return players ? players->PlayerObject() : nullptr;
}
WashingProgressUI* ProgressDisplay() {
    GameManager* game = GameManager::Instance;
    MainUIManager* ui = game ? game->mainUIManager.Get() : nullptr;
    return ui ? ui->WashingProgress.Get() : nullptr;
}
engine::MeshRenderer* BodyOf(ClientCar* car) {
    return car ? dynamic_cast<engine::MeshRenderer*>(car->BodyRenderer()) : nullptr;
}
}  // namespace

bool WashingStation::IsActive() const { return gameObject()->activeInHierarchy(); }

bool WashingStation::IsAvailable() const { return IsActive() && !isOccupied && FluidInStock() > 0.f; }

void WashingStation::Init() {
    UpdatePriceLabel();
    if (PriceLabel* tag = priceLabel.Get()) {
        // The price data is looked up at the tap rather than captured, so the tag works with
        // whatever the manager holds then.
        tag->OverridenOnInteractionAction = [] {
            GameManager* game = GameManager::Instance;
            if (::WashingData* price = WashPrice(); game && price) game->ShowPriceChangeLabel(price);
        };
    }
    SetEnablePlayerInteraction(false);
    SetArrowActive(false);
    // Init can run again to reset the bay; the flag keeps a second call from subscribing twice and
    // losing the first tokens.
    if (!initialised) {
        initialised = true;
        priceToken = ::WashingData::PriceChanged.Subscribe(this, [this] { UpdatePriceLabel(); });
        fluidToken = WashingStationsManager::CleaningFluidAmountChanged.Subscribe(this, [this](CleaningFluidType*) {
            UpdateLowSupplyInfoActive();
        });
    }
    UpdateLowSupplyInfoActive();
}

// Both static events, and a gun still in the player's hand, hold callbacks that use this bay, so
// they are detached before it goes.
void WashingStation::OnDestroy() {
    ::WashingData::PriceChanged.Unsubscribe(priceToken);
    WashingStationsManager::CleaningFluidAmountChanged.Unsubscribe(fluidToken);
    if (WashingGunTool* gun = heldGun.Get()) {
        gun->OnWashingHit.Unsubscribe(hitToken);
        gun->OnSprayChanged.Unsubscribe(sprayToken);
    }
}

void WashingStation::UpdatePriceLabel() {
    ::WashingData* price = WashPrice();
    if (PriceLabel* tag = priceLabel.Get(); tag && price) tag->UpdatePrice(price->MyStorePrice());
}

// A stock of 0.5 shows the sign and still leaves the bay available, since IsAvailable asks only
// for more than 0.
void WashingStation::UpdateLowSupplyInfoActive() { SetLowSupplyAmountInfoActive(FluidInStock() <= kLowSupplyAmount); }

void WashingStation::SetLowSupplyAmountInfoActive(bool on) {
    if (engine::GameObject* sign = lowSupplyInfo.Get()) sign->SetActive(on);
}

void WashingStation::SetArrowActive(bool on) {
    if (engine::GameObject* a = arrow.Get()) a->SetActive(on);
}

void WashingStation::PickUpWashingGun() {
    if (engine::GameObject* gun = washingGun.Get()) gun->SetActive(false);
}

void WashingStation::ReleaseWashingGun() {
    if (engine::GameObject* gun = washingGun.Get()) gun->SetActive(true);
}

float WashingStation::UseCleaningFluid() {
    // The upper bound is left out of the draw, so the factor is 1 or 2 and the amount 10 or 20.
    const float amount = kFluidPerWashStep * static_cast<float>(engine::Random::Range(1, 3));
    // A wash with less fluid left than it takes still counts; the stock stops at 0.
    if (WashingStationsManager* wash = WashingStationsManager::Instance) wash->DecreaseCleaningFluidAmount(0, amount);
    return amount;
}

// --- automatic wash ---

void WashingStation::StartAutoWashing(::ClientCar* car, std::function<void()> completed) {
    isAutoWashingOn = true;
    clientCar = car;
    if (engine::ParticleEmitter* spray = WashingParticles.Get()) {
        if (engine::MeshRenderer* body = BodyOf(car)) spray->SetShapeMeshRenderer(body);
        spray->SetRateOverTime(kAutoWashingRate);
        spray->SetEmissionEnabled(true);
        spray->Play();
    }
    // A wash still being timed is replaced: its routine stops, so its callback, count and fluid
    // charge do not happen.
    if (autoWashingSequence) StopCoroutine(autoWashingSequence);
    autoWashingSequence = StartCoroutine(AutoWashing(std::move(completed)));
}

engine::Routine WashingStation::AutoWashing(std::function<void()> completed) {
    co_await engine::WaitForSeconds{AutoWashingDuration};
    // Cleared before the end step, because the callback may start the next wash, which would
    // otherwise stop the routine that is still executing here.
    autoWashingSequence = {};
    EndAutoWashing(std::move(completed));
}

// The bay is already idle and the fluid charged when the callback runs, so the callback may start
// another wash without this method undoing it.
void WashingStation::EndAutoWashing(std::function<void()> completed) {
    if (engine::ParticleEmitter* spray = WashingParticles.Get()) {
        spray->SetEmissionEnabled(false);
        spray->Stop();
    }
    isAutoWashingOn = false;
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseWashingWithoutHelp();
    UseCleaningFluid();
    if (completed) completed();
}

// --- the spray while the player's gun hits the car ---

void WashingStation::EnableWashingParticlesOnWashingToolHit() {
    engine::Log::Info("EnableWashingParticlesOnWashingToolHit");
    engine::ParticleEmitter* spray = WashingParticles.Get();
    engine::MeshRenderer* body = BodyOf(clientCar.Get());
    if (!spray || !body) return;
    spray->SetShapeMeshRenderer(body);
    spray->SetRateOverTime(kHandWashingRate);
    spray->SetEmissionEnabled(true);
    spray->Play();
}

void WashingStation::DisableWashingParticlesOnWashingToolHit() {
    if (engine::ParticleEmitter* spray = WashingParticles.Get()) spray->SetEmissionEnabled(false);
    engine::Log::Info("DisableWashingParticlesOnWashingToolHit");
}

// --- a client waiting for help ---

void WashingStation::StartWaitingForHelp(::ClientCar* car, std::function<void()> onWashed) {
    if (!car) return;
    // A second call replaces the waiting car and its callback without running the earlier one.
    clientCar = car;
    onHelpedWash = std::move(onWashed);
    SetEnablePlayerInteraction(true);
    SetArrowActive(true);
    OnPlayerInteraction = [this] { OnGunInteraction(); };
    if (GasPumpsManager* help = GasPumpsManager::Instance) help->AddClientToHelpNeeded(car, HelpTypes::WithWashing);
    GameManager* game = GameManager::Instance;
    if (MainUIManager* ui = game ? game->mainUIManager.Get() : nullptr) ui->ShowClientNeedHelpInfo(HelpTypes::WithWashing);
}

void WashingStation::StopWaitingForHelp() {
    // Goes first: the tap handler is still set, so putting the gun back shows the arrow again, and
    // the lines below hide it. It also pauses the minigame before the car's wash is dropped.
    if (gunInHand) PutGunBack();
    ClearOnPlayerInteractionAction();
    SetEnablePlayerInteraction(false);
    SetArrowActive(false);
    ::ClientCar* car = clientCar.Get();
    if (GasPumpsManager* help = GasPumpsManager::Instance; help && car) help->RemoveClientFromHelpNeeded(car);
    if (WashingMinigameManager* minigame = WashingMinigameManager::Instance; minigame && car) minigame->Forget(car);
    // Dropped without being called, since the car was not washed.
    onHelpedWash = nullptr;
}

// Tells only that the tool is a washing gun, not whose; gunInHand supplies that.
WashingGunTool* WashingStation::HeldGun() const {
    PlayerObject* player = Player();
    return player ? dynamic_cast<WashingGunTool*>(player->CurrentTool()) : nullptr;
}

void WashingStation::OnGunInteraction() {
    PlayerObject* player = Player();
    if (!player) return;
    if (!player->CurrentTool()) TakeGun();
    // Only this bay's gun goes back here; a gun from another bay, or another tool, is ignored.
    else if (gunInHand && HeldGun()) PutGunBack();
}

void WashingStation::TakeGun() {
    PlayerObject* player = Player();
    ::ClientCar* car = clientCar.Get();
    if (!player || !car) return;
    player->ShowTool<WashingGunTool>();
    WashingGunTool* gun = HeldGun();
    // The bay's own state changes start after this check, so a tool that did not appear leaves the
    // bay as it was.
    if (!gun) return;
    gunInHand = true;
    heldGun = gun;
    SetArrowActive(false);
    PickUpWashingGun();
    player->SetRequiredPointDistance(CenterPoint.Get() ? CenterPoint.Get() : transform(), kLeashDistance);
    // This car's wash runs from where it stopped, or from 0 the first time the gun is taken.
    if (WashingMinigameManager* minigame = WashingMinigameManager::Instance; minigame && !minigame->Resume(car))
        minigame->StartNew(car, [this] { HelpedWashComplete(); });
    // The handler names no car: a hit advances whichever wash the minigame runs, which the step
    // above has set to this one.
    hitToken = gun->OnWashingHit.Subscribe(this, [] {
        if (WashingMinigameManager* minigame = WashingMinigameManager::Instance) minigame->RegisterProgress();
    });
    sprayToken = gun->OnSprayChanged.Subscribe(this, [this](bool on) {
        if (on) EnableWashingParticlesOnWashingToolHit();
        else DisableWashingParticlesOnWashingToolHit();
    });
    gun->BeginWashing(car->gameObject(), nullptr);
    if (WashingProgressUI* display = ProgressDisplay()) {
        WashingMinigameManager* minigame = WashingMinigameManager::Instance;
        // Drawn before the display appears, so a resumed wash opens at its old value: 40 of 100
        // gives 0.4.
        display->Render(minigame ? minigame->Progress() / WashingMinigameManager::maxProgress : 0.f);
        display->Show();
    }
}

void WashingStation::PutGunBack() {
    gunInHand = false;
    if (WashingGunTool* gun = heldGun.Get()) {
        gun->EndWashing();
        gun->OnWashingHit.Unsubscribe(hitToken);
        gun->OnSprayChanged.Unsubscribe(sprayToken);
    }
    heldGun.Reset();
    hitToken = sprayToken = 0;
    // Called directly because a gun that no longer exists raises no spray-off event.
    DisableWashingParticlesOnWashingToolHit();
    if (WashingMinigameManager* minigame = WashingMinigameManager::Instance) minigame->Pause();
    if (PlayerObject* player = Player()) {
        player->HideCurrentTool();
        player->ClearRequiredPoint();
    }
    ReleaseWashingGun();
    if (WashingProgressUI* display = ProgressDisplay()) display->Hide();
    // The arrow returns only while the client still waits; once the handler is cleared, putting
    // the gun back leaves it off.
    SetArrowActive(OnPlayerInteraction != nullptr);
}

// Called by the minigame's completion. When aiming completes the wash, this runs inside the gun's
// own hit event, through RegisterProgress, so PutGunBack unsubscribes while that event is being
// raised.
void WashingStation::HelpedWashComplete() {
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseWashingHelp();
    UseCleaningFluid();
    // Comes before PutGunBack, which would otherwise show the arrow again.
    ClearOnPlayerInteractionAction();
    if (gunInHand) PutGunBack();
    SetEnablePlayerInteraction(false);
    SetArrowActive(false);
    ReleaseWashingGun();
    ::ClientCar* car = clientCar.Get();
    if (GasPumpsManager* help = GasPumpsManager::Instance; help && car) help->RemoveClientFromHelpNeeded(car);
    // The minigame holds the completion being executed outside the record, so erasing the record
    // here does not destroy it.
    if (WashingMinigameManager* minigame = WashingMinigameManager::Instance; minigame && car) minigame->Forget(car);
    std::function<void()> washed = std::move(onHelpedWash);
    // Emptied before the call: a callback that starts the next wait sets a new value, and clearing
    // it later would lose it.
    onHelpedWash = nullptr;
    if (washed) washed();
}

void WashingStation::OnInteractionAction(InteractionSystem*) {
    // Empty when no client waits; calling an empty std::function would throw.
    if (OnPlayerInteraction) OnPlayerInteraction();
}
