/*
 * Looks up furniture by id or type, turns an opened box into a piece the player can place, and
 * rebuilds saved furniture and gym machines. Unpacking goes from UnpackSoon to
 * SpawnFurnitureForPlacement, which lets the piece fly out and then calls its StartMoving.
 * SetFurnitureMoving begins a drag, FixedUpdate checks the placement meanwhile, and EndDragging
 * finishes it. These steps share currentCardbox, the box still to be used up, and
 * SpawnedFurniture, the piece in hand. The start-up path is separate and goes through the saver's
 * records.
 */
#include "game/store/FurnitureManager.h"

#include <cfenv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/PlayerManager.h"
#include "game/core/save/DataSaver.h"
#include "game/player/PlayerObject.h"
#include "game/player/InteractionSystem.h"
#include "game/station/CardboxGymMachine.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "game/store/CardboxFurniture.h"
#include "game/store/CardboxGeneral.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/FixedReferencedPosition.h"
#include "game/store/Furniture.h"
#include "game/store/FurnitureData.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(FurnitureManager);

namespace {
// Distance along the player's heading from the spawn position at which the piece first appears.
constexpr float kUnpackStart = 0.1f;
// Shared by the jump, the growth and the wait before StartMoving, so that dragging begins only
// when both animations have run their time. Changing one of them alone would break that.
constexpr float kUnpackSeconds = 0.4f;
constexpr float kUnpackJump = 0.6f;

engine::Transform* PlayerBody() {
    PlayerManager* manager = PlayerManager::Instance;
    PlayerObject* player = manager ? manager->PlayerObject() : nullptr;
    return player ? player->transform() : nullptr;
}

Supermarket* Store() {
    Environment* env = Environment::Instance;
    return env ? env->Supermarket.Get() : nullptr;
}
}  // namespace

void FurnitureManager::Reflect(engine::TypeBuilder<FurnitureManager>& t) {
    t.Field("AllFurnitureData", &FurnitureManager::AllFurnitureData);
    t.Field("forwardDifference", &FurnitureManager::forwardDifference);
}

// The furniture list is searched first, so on a shared id the furniture entry wins over the gym
// machine. The result is null when neither catalogue knows the id.
FurnitureData* FurnitureManager::GetFurnitureDataById(int id) {
    for (FurnitureData* f : AllFurnitureData)
        if (f && f->productId == id) return f;
    // Gym machines travel in furniture boxes and orders too: without this a pending machine order
    // or an unopened machine box would be lost at the next start.
    return GetGymMachineDataById(id);
}

// The first entry in list order wins when several pieces share a storage type. Unlike the search
// by id, this one doesn't go on to the gym machines.
FurnitureData* FurnitureManager::GetFurnitureByType(StorageType type) {
    for (FurnitureData* f : AllFurnitureData)
        if (f && f->storageType == type) return f;
    return nullptr;
}

FurnitureData* FurnitureManager::GetGymMachineDataById(int id) {
    GymMachineManager* gym = GymMachineManager::Instance;
    return gym ? gym->GetGymMachineData(id) : nullptr;
}

// Rounds to the nearest quarter turn: 100 / 90 is about 1.11, which gives 90, and 350 gives 360,
// the same heading as 0. nearbyint follows the current rounding mode, and the treatment of halves
// relies on the default one.
float FurnitureManager::SquareYaw(float yawDegrees) {
    // Halves go to the even step (45 -> 0, 135 -> 180).
    return 90.f * std::nearbyint(yawDegrees / 90.f);
}

void FurnitureManager::UnpackSoon(CardboxGeneral* opened, FurnitureData* piece) {
    // Held as a Ref because the box may be destroyed during the delay; the callback then ends
    // without unpacking anything.
    engine::Ref<CardboxGeneral> ref(opened);
    engine::tween::Delay(kUnpackDelay, [ref, piece] {
        CardboxGeneral* box = ref.Get();
        if (!box) return;
        // The hand lets go first, before the box gets a new parent and its own animations.
        if (InteractionSystem* hands = InteractionSystem::Instance) hands->LeaveGrabbed(box);
        Environment* env = Environment::Instance;
        engine::Transform* t = box->transform();
        if (env && env->CardboxSpawner) t->SetParent(env->CardboxSpawner->transform(), true);
        engine::tween::Move(t, t->position() - glm::vec3(0.f, 1.f, 0.f), 0.5f);
        // Starts 0.2 s late and lasts 0.3 s, so the shrinking ends together with the 0.5 s
        // sinking.
        engine::tween::Scale(t, 0.f, 0.3f).SetDelay(0.2f);
        // The box goes along so that it can be remembered until the piece is placed. The spawn
        // position is the box's own, lowered by its base height.
        if (FurnitureManager* manager = FurnitureManager::Instance) manager->SpawnFurnitureForPlacement(piece, t->position() - glm::vec3(0.f, box->BaseHeight(), 0.f), box);
    });
}

// Creates the piece by the box, lets it jump to a spot in front of the player while it grows from
// nothing, then starts its drag. Returns null when there is no data, no prefab or no Furniture
// component on the model.
engine::GameObject* FurnitureManager::SpawnFurnitureForPlacement(FurnitureData* furniture, glm::vec3 position, CardboxGeneral* box) {
    // Assigned before the early returns, so a call without a box also clears the box of an earlier
    // call.
    currentCardbox = box ? box->gameObject() : nullptr;
    if (!furniture) return nullptr;
    engine::Transform* body = PlayerBody();
    // Without a player the piece faces along +z and lands relative to the given position.
    glm::vec3 f = body ? body->forward() : glm::vec3(0.f, 0.f, 1.f);
    glm::vec3 p = body ? body->position() : position;
    float yaw = SquareYaw(body ? body->eulerAngles().y : 0.f);
    engine::GameObject* prefab = furniture->ProductPrefab();
    engine::Log::Info(fmt::format("SpawnFurnitureForPlacement furniture: {}, furniture.ProductPrefab: {}", furniture->assetName,
                                  prefab ? prefab->name() : std::string("null")));
    if (!prefab) return nullptr;
    engine::GameObject* piece =
        engine::Instantiate(prefab, position + kUnpackStart * f, engine::EulerToQuat(glm::vec3(0.f, yaw, 0.f)), transform());
    auto* furnitureComponent = piece ? piece->GetComponent<Furniture>() : nullptr;
    // A model that can't be placed is destroyed at once, so that it doesn't stay behind in the
    // scene.
    if (!furnitureComponent) {
        engine::Log::Error(fmt::format("The model of furniture {} has no Furniture", furniture->productId));
        if (piece) engine::Destroy(piece);
        return nullptr;
    }
    // Set before OnSpawnedForPlacement, so the piece already knows its data when that call runs.
    furnitureComponent->furnitureData = furniture;
    furnitureComponent->OnSpawnedForPlacement();
    // Measured from the player, not from the box, and put at height 0. With forwardDifference 1.2,
    // a player at (2, 0, 3) facing +z gets (2, 0, 4.2). The true heading is used here; only the
    // rotation is squared.
    glm::vec3 landing(p.x + f.x * forwardDifference, 0.f, p.z + f.z * forwardDifference);
    engine::tween::Jump(piece->transform(), landing, kUnpackJump, 1, kUnpackSeconds);
    // The scale must be read before it is zeroed, as it is the target the piece grows back to.
    glm::vec3 scale = piece->transform()->localScale();
    piece->transform()->SetLocalScale(glm::vec3(0.f));
    engine::tween::Scale(piece->transform(), scale, kUnpackSeconds);
    furnitureComponent->BlockCanInteract();
    // The piece may be gone before the delay ends, in which case no drag starts.
    engine::Ref<Furniture> ref(furnitureComponent);
    engine::tween::Delay(kUnpackSeconds, [ref] {
        if (Furniture* unpacked = ref.Get()) unpacked->StartMoving(true);
    });
    return piece;
}

// Makes the piece the one being dragged. newItem is kept until EndDragging, which passes it on to
// the listeners.
void FurnitureManager::SetFurnitureMoving(Furniture* piece, bool newItem) {
    if (!piece) return;
    hasNewFurniture = newItem;
    engine::Log::Info("Start dragging furniture: " + piece->gameObject()->name());
    SpawnedFurniture = piece;
    auto* follow = piece->GetComponent<FixedReferencedPosition>();
    // A follower that is already there is reused, so starting a drag twice doesn't add a second
    // one.
    if (!follow) follow = piece->gameObject()->AddComponent<FixedReferencedPosition>();
    follow->SetReferenced(PlayerBody(), 0.f);
    piece->ShowForPlacing();
}

void FurnitureManager::FixedUpdate() {
    Furniture* piece = SpawnedFurniture.Get();
    // Runs at the physics step, and only while the dragged piece itself asks for the check through
    // checkingStay.
    if (piece && piece->checkingStay) piece->CheckPlacement();
}

// Ends the drag in a fixed order: the follower goes, the piece is released, a gym machine is
// initialised, and the box is used up. The event comes last, so listeners find both
// SpawnedFurniture and currentCardbox already cleared.
void FurnitureManager::EndDragging(Furniture* piece) {
    if (!piece) return;
    if (auto* follow = piece->GetComponent<FixedReferencedPosition>()) engine::Destroy(follow);
    SpawnedFurniture.Reset();
    if (auto* machine = dynamic_cast<GymMachine*>(piece)) machine->InitOnPlace();
    // Empty when the piece didn't come out of a box, for instance when one already standing is
    // moved; there is then nothing to use up.
    if (engine::GameObject* box = currentCardbox.Get()) {
        // Spent before anything saves: the file must not hold the placed piece and its box too.
        if (auto* furnitureBox = box->GetComponent<CardboxFurniture>()) furnitureBox->FurniturePlaced();
        else if (auto* machineBox = box->GetComponent<CardboxGymMachine>()) machineBox->GymMachinePlaced();
        engine::Destroy(box);
    }
    currentCardbox.Reset();
    OnNewFurniturePlaced.Invoke(piece, hasNewFurniture);
}

// The navigation mesh comes last because it has to take in both the shelf units and the machines.
void FurnitureManager::SpawnFurnitureObjects() {
    SpawnInitialFurniture();
    SpawnInitialGymMachines();
    if (Supermarket* store = Store()) store->UpdateNavmesh();
}

void FurnitureManager::SpawnInitialFurniture() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    Supermarket* store = Store();
    // The units wake together, standing apart from the store meanwhile so that waking them walks
    // the new units and not the whole store; then they join the store in their order.
    std::vector<Cupboard*> units;
    {
        // Lives until the end of this block, so data, index and products are all in place on a
        // unit before it wakes. Moving the setup below the block would wake units that are still
        // empty.
        engine::ActivationBatch batch;
        for (const ShelfRecord& record : saver->LoadShelves()) {
            FurnitureData* furniture = GetFurnitureDataById(record.FurnitureTypeId);
            // A record whose id or prefab can't be found is skipped, and the remaining ones still
            // load.
            if (!furniture) continue;
            engine::GameObject* prefab = furniture->ProductPrefab();
            if (!prefab) continue;
            engine::GameObject* object =
                engine::Instantiate(prefab, record.FurniturePosition, engine::EulerToQuat(record.FurnitureRotation), nullptr);
            auto* unit = object ? object->GetComponent<Cupboard>() : nullptr;
            if (!unit) {
                engine::Log::Error(fmt::format("The model of furniture {} is no shelf unit", furniture->productId));
                if (object) engine::Destroy(object);
                continue;
            }
            unit->furnitureData = furniture;
            unit->furnitureId = record.FurnitureIndex;
            engine::Log::Info(fmt::format("Loaded productS: {}", record.Products.size()));
            for (const ShelfRecord::ShelfProduct& entry : record.Products)
                unit->AddProducts(entry.productDataId, entry.productCount, entry.shelfIndex);
            units.push_back(unit);
        }
    }
    engine::Transform* parent = store && store->CupboardsParent ? store->CupboardsParent.Get() : nullptr;
    for (Cupboard* unit : units) {
        // Changing the parent can alter the local scale, so it is read before and written back
        // after.
        const glm::vec3 scale = unit->transform()->localScale();
        if (parent) unit->transform()->SetParent(parent, true);
        unit->transform()->SetLocalScale(scale);
        if (store) store->AddNewFurnitureIfNeeded(unit);
    }
}

void FurnitureManager::SpawnInitialGymMachines() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    Supermarket* store = Store();
    for (const GymMachineRecord& record : saver->LoadGymMachines()) {
        // Asks the gym catalogue directly, so a furniture entry with the same id can't be picked
        // for a machine.
        FurnitureData* data = GetGymMachineDataById(record.FurnitureTypeId);
        if (!data) continue;
        engine::GameObject* prefab = data->ProductPrefab();
        if (!prefab) continue;
        engine::Transform* parent = store && store->GymMachinesParent ? store->GymMachinesParent.Get() : nullptr;
        engine::GameObject* object =
            engine::Instantiate(prefab, record.FurniturePosition, engine::EulerToQuat(record.FurnitureRotation), parent);
        auto* machine = object ? object->GetComponent<GymMachine>() : nullptr;
        if (!machine) {
            engine::Log::Error(fmt::format("The model of gym machine {} is no gym machine", data->productId));
            if (object) engine::Destroy(object);
            continue;
        }
        // Data, index and both use counters are filled in before OnLoad, so the machine is
        // restored from its saved state, and it joins the store only after that.
        machine->furnitureData = data;
        machine->furnitureId = record.FurnitureIndex;
        machine->UsesCountToBroke = record.UsesCountToBroke;
        machine->UsesCountToBeDirty = record.UsesCountToDirty;
        machine->OnLoad();
        if (store) store->AddNewFurnitureIfNeeded(machine);
    }
}
