// The gym-goer's steps of StoreClient: the wristband, the walks from machine to machine, the
// complaints and the scan at the till. The shelf and checkout steps are in StoreClient.cpp.
#include <algorithm>

#include <glm/geometric.hpp>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/station/GymBandObject.h"
#include "game/station/GymBandTable.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/store/Checkout.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientModel.h"
#include "game/store/Environment.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/store/WalkingClient.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/tutorial/TutorialManager.h"

namespace {
// Null when there is no Environment instance or its Supermarket reference is empty, so callers
// have to check before using it.
Supermarket* Store() {
    Environment* env = Environment::Instance;
    return env ? env->Supermarket.Get() : nullptr;
}

// A null machine and a machine without data both give null, which lets callers pass a reference
// that may have gone empty.
GymMachineTypeData* KindOf(GymMachine* machine) {
    GymMachineData* data = machine ? machine->GymMachineData() : nullptr;
    return data ? data->gymMachineType : nullptr;
}

// Filters the store's available machines down to one kind, keeping their registry order. The list
// is a snapshot of this moment: a machine in it can become dirty, broken or occupied before the
// customer arrives, which is why HandleGymMachineReached checks again. Without a store the list is
// empty.
std::vector<GymMachine*> AvailableOfKind(GymMachineTypeData* kind) {
    std::vector<GymMachine*> out;
    if (Supermarket* store = Store())
        for (GymMachine* machine : store->GetAvailableGymMachines())
            if (KindOf(machine) == kind) out.push_back(machine);
    return out;
}
}  // namespace

// Starts a fresh plan. Both done lists are cleared together because they are parallel: entry i of
// the prices belongs to entry i of the machines.
void StoreClient::SetWantedTrainings(const std::vector<GymMachineTypeData*>& kinds) {
    wantedGymMachines = kinds;
    doneGymMachinesData.clear();
    doneGymMachinesPrices.clear();
}

// --- the wristband ------------------------------------------------------------------------

bool StoreClient::StartMovingToGetGymBand() {
    // Cleared before the walk, so WearsGymBand stays false until GetGymBandAndGoTraining hands out
    // a new band.
    hasGymBand = false;
    return StartMoveToGymBandTable();
}

// Picks a random reachable point of the band table and walks there. Returns false when the walker,
// the table or a path is missing; the destination and target point are then left as they were,
// since they are written only after TryMove has accepted the walk.
bool StoreClient::StartMoveToGymBandTable() {
    if (::ClientModel* model = ClientModel()) model->Init(false);
    ::WalkingClient* walker = WalkingClient();
    Supermarket* store = Store();
    ::GymBandTable* table = store ? store->GymBandTable.Get() : nullptr;
    if (!walker || !table) return false;
    std::vector<engine::Transform*> points;
    for (auto& p : table->NpcMovePoints)
        if (p) points.push_back(p.Get());
    // Shuffles from the back, swapping each slot with a random one at or before it. With 3 points
    // i runs 3, 2; the drawn index has to stay below i to be a valid slot.
    for (size_t i = points.size(); i > 1; --i)
        std::swap(points[i - 1], points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    // Asked as path queries: starting a walk to every point only to replace it by the next would
    // leave the walker heading to whichever was tried last even when that one had no path.
    engine::Transform* target = nullptr;
    // The loop does not stop at the first hit, so the last reachable point in shuffled order wins.
    // If the order is C, A, B and B has no path, the target is A. The shuffle is what spreads
    // customers over the points.
    for (engine::Transform* point : points)
        if (walker->HasCompletePath(point->position())) target = point;
    if (!target || !walker->TryMove(target->position(), [this] { OnDestinationReached(); })) return false;
    gymBandTableTargetPoint = target;
    currentDestination = ClientDestionation::GymBandTable;
    if (::ClientModel* model = ClientModel()) model->PlayWalk();
    return true;
}

// Plays the pick-up at the table while the customer turns to the point it walked to. The band
// itself appears only when the GetGymBandAfterTurn coroutine ends.
void StoreClient::BeginGetGymBand() {
    if (::ClientModel* model = ClientModel()) model->PlayGetGymBand();
    TurnTo(gymBandTableTargetPoint.Get(), 0.5f, nullptr);
    ResetPivot();
    StartCoroutine(GetGymBandAfterTurn());
}

engine::Routine StoreClient::GetGymBandAfterTurn() {
    // This first wait matches the 0.5 second turn begun in BeginGetGymBand; with the next one the
    // band is handed over after 2 seconds. Change the turn time and this wait together.
    co_await engine::WaitForSeconds{0.5f};
    co_await engine::WaitForSeconds{1.5f};
    GetGymBandAndGoTraining();
}

void StoreClient::GetGymBandAndGoTraining() {
    hasGymBand = true;
    EquipGymBand();
    // Moving the destination on from GymBandTable makes GymNextStep choose a machine instead of
    // sending the customer back to the table.
    currentDestination = ClientDestionation::GymMachine;
    ScheduleNextAction(0.25f);
}

// Creates the band and hangs it on the wrist joint. If none can be created gymBandObject is not
// set here, and WearsGymBand needs that object as well as the flag, so a customer without a
// visible band is not asked to scan one.
void StoreClient::EquipGymBand() {
    Environment* env = Environment::Instance;
    engine::GameObject* band = env ? env->CreateGymBand() : nullptr;
    if (!band) return;
    band->SetActive(true);
    if (GymBandPos) {
        band->transform()->SetParent(GymBandPos.Get(), false);
        // The local pose is reset after parenting so that the band sits exactly on the joint,
        // whatever pose it was created with.
        band->transform()->SetLocalScale(glm::vec3(1.f));
        band->transform()->SetLocalPosition(glm::vec3(0.f));
        band->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    gymBandObject = band->GetComponent<GymBandObject>();
    if (gymBandObject) gymBandObject->OnSpawned();
}

void StoreClient::UnequipGymBand() {
    // The reference is dropped before the object is destroyed, so WearsGymBand already answers
    // false from here on. The destroyed object is the first child of GymBandPos, so nothing else
    // should be parented there ahead of the band.
    gymBandObject.Reset();
    if (!GymBandPos) return;
    const auto& children = GymBandPos->children();
    if (!children.empty()) engine::Destroy(children.front()->gameObject());
}

bool StoreClient::WearsGymBand() const { return hasGymBand && gymBandObject; }

// Sums the prices stored at the end of each training, not the machines' current ones: uses fixed
// at 5 and 7.5 give 12.5, even if the player has since changed a price. No completed training
// gives 0.
float StoreClient::GymCharge() const {
    float sum = 0.f;
    for (float price : doneGymMachinesPrices) sum += price;
    return sum;
}

// --- the machines -------------------------------------------------------------------------

void StoreClient::GymNextStep() {
    // Decides by state, in this order: still heading for the band table, trainings left to do,
    // then shopping or paying. The order matters because wantedGymMachines is already filled while
    // the customer has no band yet.
    if (currentDestination == ClientDestionation::GymBandTable) {
        // No table point can be reached any more: out rather than standing in the store for good.
        if (!StartMoveToGymBandTable())
            if (ClientManager* director = ClientManager::Instance) director->LeaveShop(this);
        return;
    }
    if (!wantedGymMachines.empty()) {
        // Unknown shows no bubble, as no particular machine has refused the customer here; the
        // handler only looks for an alternative or schedules a retry.
        if (!StartMovingToNextGymMachine()) HandleCannotGoToWantedGymMachine(ClientCantUseGymMachineTypes::Unknown);
        return;
    }
    // With at least one training done there is something to pay for, so the customer goes on to
    // products or the checkout. With none it owes nothing for the gym and leaves directly.
    if (!doneGymMachinesData.empty()) GoTakeProductsOrGoCheckout();
    else if (ClientManager* director = ClientManager::Instance) director->LeaveShop(this);
}

bool StoreClient::StartMovingToNextGymMachine() {
    GymMachine* machine = nullptr;
    // Wanted kinds are tried in list order and the first with an available machine wins; chance
    // only chooses among machines of that kind. For wanted A, B with no A available and two B, one
    // of the two B is drawn.
    for (GymMachineTypeData* kind : wantedGymMachines) {
        std::vector<GymMachine*> candidates = AvailableOfKind(kind);
        if (candidates.empty()) continue;
        machine = lurvan::ListExtensions::RandomItem(candidates);
        break;
    }
    if (!machine) return false;
    CantGoToGymMachineReason reason = CantGoToGymMachineReason::None;
    return TryStartGoToGymMachine(machine, reason);
}

// Walks to the nearest reachable point of the machine and reserves it for this customer. On
// failure the reservation is released and the reason is set, except for a null machine or walker,
// where the reason stays None.
bool StoreClient::TryStartGoToGymMachine(GymMachine* machine, CantGoToGymMachineReason& reason) {
    if (::ClientModel* model = ClientModel()) model->Init(false);
    ::WalkingClient* walker = WalkingClient();
    reason = CantGoToGymMachineReason::None;
    if (!machine || !walker) return false;
    // Recorded before any path is tried, so that after a failure HandleCannotGoToWantedGymMachine
    // knows which kind to avoid first.
    targetGymMachine = machine;
    std::vector<engine::Transform*> points;
    for (auto& p : machine->MoveToClientPositions)
        if (p) points.push_back(p.Get());
    const glm::vec3 here = transform()->position();
    // Nearest first by straight-line distance; points equally far away keep the order the machine
    // lists them in.
    std::stable_sort(points.begin(), points.end(), [here](engine::Transform* a, engine::Transform* b) {
        return glm::distance(here, a->position()) < glm::distance(here, b->position());
    });
    for (engine::Transform* point : points) {
        if (!walker->TryMove(point->position(), [this] { OnDestinationReached(); })) continue;
        // The reservation is made only once a walk has really started, so an unreachable machine
        // is not held back from others.
        machine->SetIncomingClient(this);
        currentDestination = ClientDestionation::GymMachine;
        if (::ClientModel* model = ClientModel()) model->PlayWalk();
        nextGymMachine = machine;
        return true;
    }
    machine->ReleaseIncomingClient(this);
    nextGymMachine.Reset();
    reason = CantGoToGymMachineReason::NoReachableMovePoint;
    return false;
}

void StoreClient::HandleGymMachineReached() {
    GymMachine* machine = nextGymMachine.Get();
    // Checked again on arrival because the machine may have changed during the walk. A machine
    // that is gone by now takes the refusal path too, with Unknown as the reason.
    if (machine && machine->CanClientUse(this)) {
        StartTrainingOnMachine(machine);
        return;
    }
    ClientCantUseGymMachineTypes type = ClientCantUseGymMachineTypes::Unknown;
    if (machine) {
        // The first matching reason wins, so a machine both dirty and broken is reported as dirty.
        if (machine->IsDirty()) type = ClientCantUseGymMachineTypes::GymMachineIsDirty;
        else if (machine->IsBroken()) type = ClientCantUseGymMachineTypes::GymMachineIsBroken;
        else if (!machine->IsFree) type = ClientCantUseGymMachineTypes::GymMachineIsOccupied;
    }
    // A refused machine must not stay reserved for this customer: nobody else could use it.
    ReleaseGymMachineReservation();
    HandleCannotGoToWantedGymMachine(type);
}

// Clears nextGymMachine but keeps targetGymMachine on purpose: HandleCannotGoToWantedGymMachine
// still reads its kind to prefer a different one.
void StoreClient::ReleaseGymMachineReservation() {
    if (GymMachine* machine = nextGymMachine.Get()) machine->ReleaseIncomingClient(this);
    if (GymMachine* machine = targetGymMachine.Get()) machine->ReleaseIncomingClient(this);
    nextGymMachine.Reset();
}

void StoreClient::StartTrainingOnMachine(GymMachine* machine) {
    if (!machine) return;
    GymMachineData* data = machine->GymMachineData();
    GymMachineTrainingTypeData* training = data ? lurvan::ListExtensions::RandomItem(data->trainingTypesData) : nullptr;
    machine->StartClientTraining(this, training);
}

void StoreClient::RegisterCompletedTrainingAndChooseNextAction(GymMachine* machine) {
    // Has to come before the next action is scheduled: it takes the finished kind off the wanted
    // list, and GymNextStep chooses from what is left.
    AddUsedGymMachine(machine);
    nextGymMachine.Reset();
    currentDestination = ClientDestionation::GymMachine;
    ScheduleNextAction(1.f);
}

void StoreClient::AddUsedGymMachine(GymMachine* machine) {
    GymMachineData* data = machine ? machine->GymMachineData() : nullptr;
    if (!data) return;
    // Removes one entry only, so a kind wanted twice is trained twice. A kind that is not on the
    // list is still recorded and charged.
    auto it = std::find(wantedGymMachines.begin(), wantedGymMachines.end(), data->gymMachineType);
    if (it != wantedGymMachines.end()) wantedGymMachines.erase(it);
    doneGymMachinesData.push_back(data);
    // The price of the use is the one the player set when the training ended; a later change in
    // the editor does not alter what this customer owes.
    doneGymMachinesPrices.push_back(data->MyStorePrice());
}

void StoreClient::HandleCannotGoToWantedGymMachine(ClientCantUseGymMachineTypes type) {
    currentDestination = ClientDestionation::GymMachine;
    ++cantUseGymMachineTries;
    if (cantUseGymMachineTries > 2) {
        ShowFailureInfo("I don't have that much time. I can't wait", 4.f);
        // With the wanted list empty GymNextStep stops looking for machines and sends the customer
        // to shop or pay if it trained at all, otherwise out.
        wantedGymMachines.clear();
        ReleaseGymMachineReservation();
        ScheduleNextAction(1.f);
        return;
    }
    ++cantUseGymMachineTries;
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    ShowCantUseGymMachineInfo(type);
    GymMachineTypeData* targetKind = KindOf(targetGymMachine.Get());
    std::vector<GymMachineTypeData*> others;
    // Prefers a kind other than the one that just failed. With A and B wanted and A refused, B is
    // tried; with only A wanted, the fallback is A again, possibly on another machine.
    for (GymMachineTypeData* kind : wantedGymMachines)
        if (!targetGymMachine || kind != targetKind) others.push_back(kind);
    GymMachineTypeData* kindToTry = !others.empty() ? others.front() : (wantedGymMachines.empty() ? nullptr : wantedGymMachines.front());
    std::vector<GymMachine*> candidates = AvailableOfKind(kindToTry);
    GymMachine* found = candidates.empty() ? nullptr : candidates.front();
    CantGoToGymMachineReason reason = CantGoToGymMachineReason::None;
    if (found && TryStartGoToGymMachine(found, reason)) return;
    currentDestination = ClientDestionation::GymMachine;
    // Nothing could be reached now, so GymNextStep gets another chance after the timeout, when a
    // machine may have become available.
    ScheduleNextAction(nextTryGetGymMachineTimeout);
    if (found) {
        GymMachineData* data = found->GymMachineData();
        std::string name = data ? LocalizationManager::GetLocalizedString(data->GetName()) : std::string();
        ShowFailureInfo("Spot of " + name + " I wanna use but it is not reachable!", 4.f);
    }
}

void StoreClient::ShowCantUseGymMachineInfo(ClientCantUseGymMachineTypes type) {
    // One second shorter than the retry delay, so the bubble is due to hide before the next try: 2
    // seconds with the default of 3.
    const float shown = nextTryGetGymMachineTimeout - 1.f;
    switch (type) {
        case ClientCantUseGymMachineTypes::GymMachineIsDirty:
            ShowFailureInfo("This spot is so dirty! I don't wanna use it!", shown);
            break;
        case ClientCantUseGymMachineTypes::GymMachineIsBroken:
            ShowFailureInfo("It seems this stop is broken! I don't wanna use it!", shown);
            break;
        case ClientCantUseGymMachineTypes::GymMachineIsOccupied:
            ShowFailureInfo("My favorite spot is occupied! I don't like it!", shown);
            break;
        case ClientCantUseGymMachineTypes::Unknown:
            break;
    }
}

// --- the scan at the till -----------------------------------------------------------------

engine::Routine StoreClient::WaitForPlayerThenScanGymBand() {
    // The band is tapped from behind the counter, where the payment that follows is settled.
    co_await engine::WaitUntil{[this] { return !checkout || checkout->PlayerInCheckout(); }};
    // Both are checked again after the wait: it also ends when the checkout is gone, and the band
    // may have been removed meanwhile.
    if (checkout && WearsGymBand()) StartGymBandScan();
}

void StoreClient::StartGymBandScan() {
    if (gymBandObject) gymBandObject->Init(this);
    if (GameManager* gm = GameManager::Instance)
        if (gm->mainUIManager) gm->mainUIManager->ShowAvailableActions(nullptr);
    if (::ClientModel* model = ClientModel()) model->PlayGiveMoney();
    ShowScanGymBandHint();
}

void StoreClient::ShowScanGymBandHint() {
    if (TutorialManager* tutorial = TutorialManager::Instance)
        tutorial->ShowInitialInteractionHint(InitialIteractionHint::ScanGymBand, false);
}

void StoreClient::OnGymBandScanned() {
    engine::Log::Info(fmt::format("Gym band scanned: {} machines, {:.2f}", doneGymMachinesData.size(), GymCharge()));
    // The band and its flag go before the checkout is told, so whatever the checkout does next
    // sees a customer whose WearsGymBand is false. The charge is unaffected, as it lives in the
    // price list.
    UnequipGymBand();
    hasGymBand = false;
    if (::ClientModel* model = ClientModel()) {
        model->Resume();
        model->PlayIdle();
    }
    if (checkout) checkout->OnGymBandScanned();
}
