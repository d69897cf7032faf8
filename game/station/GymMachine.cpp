/*
 * Runs one gym machine from reservation through training to wear and upkeep. SetIncomingClient
 * reserves it, StartClientTraining turns that into occupancy, the Training coroutine counts the
 * time, and CompleteTraining frees the machine and takes one use off each counter above 0. A
 * counter at 0 is the dirty or broken state itself, which the effects, the warning sign, the
 * default action and availability follow. The player's long press goes through OnInteractionAction
 * twice, once to begin and once to act, and whileLongClick tells the two apart.
 */
#include "game/station/GymMachine.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/save/DataSaver.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/player/SprayTool.h"
#include "game/player/WrenchTool.h"
#include "game/station/GymMachineAdditionalAccessory.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineEffect.h"
#include "game/station/GymMachineTrainingTypeData.h"
#include "game/store/ClientModel.h"
#include "game/store/StoreClient.h"
#include "game/store/WalkingClient.h"

ENGINE_REGISTER_COMPONENT(GymMachine);

namespace {
PlayerObject* Player() {
    PlayerManager* manager = PlayerManager::Instance;
    return manager ? manager->PlayerObject() : nullptr;
}

void SetAgentEnabled(StoreClient* client, bool on) {
    WalkingClient* walker = client ? client->WalkingClient() : nullptr;
    if (walker && walker->agent) walker->agent->SetEnabled(on);
}
}  // namespace

void GymMachineTrainingPose::Reflect(engine::TypeBuilder<GymMachineTrainingPose>& t) {
    t.Field("trainingType", &GymMachineTrainingPose::trainingType);
    t.Field("point", &GymMachineTrainingPose::point);
}

void GymMachine::Reflect(engine::TypeBuilder<GymMachine>& t) {
    t.Inherit<Furniture>();
    t.Field("UsesCountToBroke", &GymMachine::UsesCountToBroke);
    t.Field("UsesCountToBeDirty", &GymMachine::UsesCountToBeDirty);
    t.Field("MoveToClientPositions", &GymMachine::MoveToClientPositions);
    t.Field("defaultClientPositionOnTraining", &GymMachine::defaultClientPositionOnTraining);
    t.Field("clientPositionsPerTrainingType", &GymMachine::clientPositionsPerTrainingType);
    t.Field("additionalAccessories", &GymMachine::additionalAccessories);
    t.Field("warning", &GymMachine::warning);
}

::GymMachineData* GymMachine::GymMachineData() const { return dynamic_cast<::GymMachineData*>(furnitureData); }

// --- state --------------------------------------------------------------------------------

void GymMachine::CollectEffects() {
    // The components are searched once, on the first request for either list, so effects added to
    // the object later are not picked up.
    if (effectsCollected_) return;
    effectsCollected_ = true;
    for (GymMachineEffect* effect : gameObject()->GetComponents<GymMachineEffect>()) {
        if (effect->Type() == GymMachineEffectType::Broke) brokenStateEffects.emplace_back(effect);
        else dirtyStateEffects.emplace_back(effect);
    }
}

const std::vector<engine::Ref<GymMachineEffect>>& GymMachine::BrokenStateEffects() {
    CollectEffects();
    return brokenStateEffects;
}

const std::vector<engine::Ref<GymMachineEffect>>& GymMachine::DirtyStateEffects() {
    CollectEffects();
    return dirtyStateEffects;
}

void GymMachine::RepairMachine() {
    UsesCountToBroke = engine::Random::Range(MinUsesBeforeBroke, MaxUsesBeforeBroke + 1);
    UpdateBrokeState();
    UpdateWarningActive();
}

void GymMachine::CleanMachine() {
    UsesCountToBeDirty = engine::Random::Range(MinUsesBeforeDirty, MaxUsesBeforeDirty + 1);
    UpdateDirtyState();
    UpdateWarningActive();
}

void GymMachine::SetIsBroken() {
    UsesCountToBroke = 0;
    SetIsBrokenVisual(true);
}

void GymMachine::SetIsDirty() {
    UsesCountToBeDirty = 0;
    SetIsDirtyVisual(true);
}

void GymMachine::UpdateBrokeState() { SetIsBrokenVisual(IsBroken()); }
void GymMachine::UpdateDirtyState() { SetIsDirtyVisual(IsDirty()); }

void GymMachine::SetIsBrokenVisual(bool on) {
    for (auto& effect : BrokenStateEffects())
        if (effect) effect->SetEffectActive(on);
}

void GymMachine::SetIsDirtyVisual(bool on) {
    for (auto& effect : DirtyStateEffects())
        if (effect) effect->SetEffectActive(on);
}

// One sign serves both states: a machine that is cleaned while also broken keeps it on until the
// repair.
void GymMachine::UpdateWarningActive() {
    if (warning) warning->SetActive(IsBroken() || IsDirty());
}

// --- customers ----------------------------------------------------------------------------

bool GymMachine::IsAvailableForClients() const {
    return !IncomingStoreClient && IsFree && !grabbed && !IsDirty() && !IsBroken();
}

// Unlike IsAvailableForClients, this lets the customer who holds the reservation through, so it
// also suits a check on arrival.
bool GymMachine::CanClientUse(::StoreClient* client) const {
    ::StoreClient* incoming = IncomingStoreClient.Get();
    return (!incoming || incoming == client) && IsFree && !grabbed && !IsDirty() && !IsBroken();
}

void GymMachine::SetIncomingClient(::StoreClient* client) { IncomingStoreClient = client; }

void GymMachine::ReleaseIncomingClient(::StoreClient* client) {
    // A reservation whose customer no longer exists is dropped whoever calls; one held by another
    // living customer is kept.
    if (IncomingStoreClient.Get() == client || IncomingStoreClient.IsDangling()) IncomingStoreClient.Reset();
}

// Expects a free machine, since nothing here refuses a taken one. A null training gives a required
// time of 0, so the coroutine ends without counting, and the use still costs wear.
void GymMachine::StartClientTraining(::StoreClient* client, GymMachineTrainingTypeData* training) {
    if (!client) return;
    engine::Log::Info(fmt::format("Gym training on {} for {} s", gameObject()->name(), training ? training->trainingTime : 0.f));
    StoreClient = client;
    IncomingStoreClient.Reset();
    IsFree = false;
    training_ = true;
    lastTrainingTypeData = training;
    trainingTime = 0.f;
    trainingRequiredTime = training ? training->trainingTime : 0.f;
    if (ClientModel* model = client->ClientModel()) {
        model->Init(false);
        if (!training || !model->PlayAnimation(training->npcAnimationIndex, 0.f)) model->PlayIdle();
    }
    trainingPoint = defaultClientPositionOnTraining;
    for (const GymMachineTrainingPose& pose : clientPositionsPerTrainingType)
        if (pose.trainingType == training && pose.point) {
            trainingPoint = pose.point;
            break;
        }
    PlaceOnTrainingPoint(client);
    for (auto& accessory : additionalAccessories)
        if (accessory) accessory->TryEquipOnClient(client);
    // With the agent off, it does not steer the customer while the model is held on the training
    // point.
    SetAgentEnabled(client, false);
    StartCoroutine(Training(client));
}

// Moves only the model and leaves the customer's own transform alone, so CompleteTraining can
// bring the model back by zeroing its local position and angles.
void GymMachine::PlaceOnTrainingPoint(::StoreClient* client) {
    ClientModel* model = client ? client->ClientModel() : nullptr;
    if (!model || !trainingPoint) return;
    model->transform()->SetPosition(trainingPoint->position());
    model->transform()->SetRotation(trainingPoint->rotation());
}

// Takes a Ref because the customer may be destroyed between frames, and each pass tests it before
// use. With 10 s required and frames of 0.5 s, the model is placed twenty times before the
// training completes.
engine::Routine GymMachine::Training(engine::Ref<::StoreClient> client) {
    while (trainingTime < trainingRequiredTime) {
        // A customer gone mid-training (its scene torn down) must not keep the machine taken.
        if (!client) break;
        PlaceOnTrainingPoint(client.Get());
        trainingTime += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    CompleteTraining(client.Get());
}

// A null client means the customer vanished during the training: the accessories still go back,
// the machine is freed and the use counts as wear.
void GymMachine::CompleteTraining(::StoreClient* client) {
    training_ = false;
    for (auto& accessory : additionalAccessories)
        if (accessory) accessory->Unequip();
    if (client) {
        if (ClientModel* model = client->ClientModel()) {
            model->PlayIdle();
            model->transform()->SetLocalPosition(glm::vec3(0.f));
            model->transform()->SetLocalEulerAngles(glm::vec3(0.f));
        }
        SetAgentEnabled(client, true);
        // IsFree is still false during this call, so IsAvailableForClients and CanClientUse refuse
        // this machine while the customer chooses what to do next.
        client->RegisterCompletedTrainingAndChooseNextAction(this);
    }
    IsFree = true;
    StoreClient.Reset();
    // The guard keeps a counter already at 0 from going negative, and the visuals switch only on
    // the step from 1 to 0. With 12 uses left to a break and 5 to dirt, the fifth training makes
    // the machine dirty with 7 left before it breaks.
    if (UsesCountToBroke > 0) {
        --UsesCountToBroke;
        if (UsesCountToBroke == 0) {
            SetIsBrokenVisual(true);
            UpdateWarningActive();
        }
    }
    if (UsesCountToBeDirty > 0) {
        --UsesCountToBeDirty;
        if (UsesCountToBeDirty == 0) {
            SetIsDirtyVisual(true);
            UpdateWarningActive();
        }
    }
    SaveData(false);
}

// --- placement and saving -----------------------------------------------------------------

void GymMachine::InitOnPlace() {
    IsFree = true;
    UpdateBrokeState();
    UpdateDirtyState();
    UpdateWarningActive();
}

void GymMachine::OnLoad() {
    UpdateBrokeState();
    UpdateDirtyState();
    UpdateWarningActive();
}

void GymMachine::SetOnPlace() {
    Furniture::SetOnPlace();
    CanInteract = true;
}

void GymMachine::OnSpawnedForPlacement() {
    // A new machine draws its own counts here in place of the field defaults of 14 and 7.
    RepairMachine();
    CleanMachine();
}

GymMachineRecord GymMachine::BuildRecord() const {
    GymMachineRecord record;
    record.FurnitureIndex = furnitureId;
    record.FurnitureTypeId = furnitureData ? furnitureData->productId : 0;
    record.FurniturePosition = SavedPosition();
    record.FurnitureRotation = SavedEulerAngles();
    record.UsesCountToBroke = UsesCountToBroke;
    record.UsesCountToDirty = UsesCountToBeDirty;
    return record;
}

void GymMachine::SaveData(bool force) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver || !furnitureData) return;
    // The returned id is kept because BuildRecord puts it into the next record as FurnitureIndex.
    furnitureId = saver->SaveGymMachine(BuildRecord(), force);
}

// --- the player's press -------------------------------------------------------------------

ActionData* GymMachine::GetDefaultAction(InteractionSystem* sourceContext) {
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    // Dirt is tested before breakage, in the same order as in OnInteractionAction, so the action
    // offered matches the work done. A machine with both needs two long presses, the first to
    // clean and the second to repair.
    if (IsDirty()) defaultAction = ActionType::CLEAN;
    else if (IsBroken()) defaultAction = ActionType::REPAIR;
    else if (IsFree) defaultAction = ActionType::MOVE;
    else return nullptr;
    return hands ? hands->GetAction(defaultAction) : nullptr;
}

// The first call of a press sets whileLongClick and starts the timing; a call that finds the flag
// already set is the completed press and does the work.
void GymMachine::OnInteractionAction(InteractionSystem* sourceContext) {
    engine::Log::Info(fmt::format("Checking LONG CLICK {}", engine::Time::time));
    if (!whileLongClick) {
        whileLongClick = true;
        StartLongClickCheck();
        InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
        // The spray or the wrench shows while the press cleans or repairs.
        if (hands && (IsDirty() || IsBroken()) && IsFree) {
            // Called for its side effect: defaultAction must be CLEAN or REPAIR before the tool is
            // refreshed.
            GetDefaultAction(hands);
            hands->UpdateToolActive();
        }
        if (PlayerObject* player = Player()) player->StartToolUse();
        return;
    }
    whileLongClick = false;
    StopTool();
    // Tested at the end of the press as well, because a customer may have begun training while it
    // was held.
    if (!IsFree) return;
    if (IsDirty()) CleanMachine();
    else if (IsBroken()) RepairMachine();
    else {
        StartMoving(false);
        return;
    }
    SaveData(false);
}

// whileLongClick is left set here, so an OnInteractionAction that arrives before Update clears it
// counts as the completed press.
void GymMachine::HandleLongClick() {
    engine::Log::Info(fmt::format("HANDLING LONG CLICK {}", engine::Time::time));
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->HandleLongClicked(this);
}

void GymMachine::Update() {
    Interactable::Update();
    // A press that ended without either outcome (released in the frame it began, or a long press
    // refused because the hands were full) must not leave the next tap acting as a completed one.
    if (whileLongClick && !checkingLongClick) {
        whileLongClick = false;
        StopTool();
    }
}

void GymMachine::LongClickEndBeforeFire(float clickTime) {
    whileLongClick = false;
    StopTool();
    // A press of 0.2 s opens the price label; one of 0.3 s or more that ends before the long press
    // fires only puts the tool away.
    if (clickTime > 0.f && clickTime < kPriceTapSeconds)
        if (GameManager* gm = GameManager::Instance)
            if (::GymMachineData* data = GymMachineData()) gm->ShowPriceChangeLabel(data);
}

void GymMachine::StopTool() {
    PlayerObject* player = Player();
    if (!player) return;
    player->StopToolUse();
    PlayerTool* tool = player->CurrentTool();
    // Only the spray and the wrench are put away; another tool in the player's hands stays out.
    if (dynamic_cast<SprayTool*>(tool) || dynamic_cast<WrenchTool*>(tool)) player->HideCurrentTool();
}
