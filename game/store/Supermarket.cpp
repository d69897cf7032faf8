/*
 * Collects the furniture standing in the store into registries and answers the customers'
 * questions from them: which machines are available, which shelves hold products, which queue is
 * shortest. Awake fills the registries from the scene hierarchy, and pieces placed later are added
 * one at a time. The getters skip references that have gone empty and hand out plain pointers
 * meant for immediate use. The wall's place is always computed from the saved enlargement count,
 * and the navigation mesh has to be rebuilt after the wall moves.
 */
#include "game/store/Supermarket.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/save/DataSaver.h"
#include "game/station/GymBandTable.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/store/Checkout.h"
#include "game/store/Cupboard.h"
#include "game/store/OpenShop.h"
#include "game/store/ProductData.h"
#include "game/store/ShelvesList.h"
#include "game/store/SectionData.h"
#include "game/ui/MainUIManager.h"
#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(Supermarket);

void Supermarket::Reflect(engine::TypeBuilder<Supermarket>& t) {
    // The three registries are not listed because FillRegistries rebuilds them from the parent
    // transforms.
    t.Field("CupboardsParent", &Supermarket::CupboardsParent);
    t.Field("CheckoutsParent", &Supermarket::CheckoutsParent);
    t.Field("GymMachinesParent", &Supermarket::GymMachinesParent);
    t.Field("NavMesh", &Supermarket::NavMesh);
    t.Field("AllSections", &Supermarket::AllSections);
    t.Field("MovableWall", &Supermarket::MovableWall);
    t.Field("BaseWallPos", &Supermarket::BaseWallPos);
    t.Field("NextMovePos", &Supermarket::NextMovePos);
    t.Field("opened", &Supermarket::opened);
    t.Field("OpenBadge", &Supermarket::OpenBadge);
    t.Field("GymBandTable", &Supermarket::GymBandTable);
    t.Field("DoorPoint", &Supermarket::DoorPoint);
}

void Supermarket::Awake() {
    FillRegistries();
    DataSaver::OnDataLoaded.Subscribe(this, [this] { OnDataLoaded(); });
}

// Each registry is cleared first, so calling this again gives no duplicates. A missing parent
// leaves its registry empty.
void Supermarket::FillRegistries() {
    cupboards.clear();
    if (CupboardsParent)
        for (Cupboard* c : CupboardsParent->gameObject()->GetComponentsInChildren<Cupboard>()) cupboards.emplace_back(c);
    checkouts.clear();
    if (CheckoutsParent)
        for (Checkout* c : CheckoutsParent->gameObject()->GetComponentsInChildren<Checkout>()) checkouts.emplace_back(c);
    gymMachines.clear();
    if (GymMachinesParent)
        for (GymMachine* m : GymMachinesParent->gameObject()->GetComponentsInChildren<GymMachine>()) gymMachines.emplace_back(m);
}

void Supermarket::OnDataLoaded() {
    DataSaver* saver = DataSaver::Instance;
    // Without a saver the store counts as closed.
    opened = saver && saver->GetShopOpen();
    GameManager* gm = GameManager::Instance;
    if (OpenBadge) OpenBadge->ShowOpened(opened);
    if (gm && gm->mainUIManager) gm->mainUIManager->InitSections(AllSections);
}

// Changes the flag and the saved value but not the badge; Close updates the badge as well.
void Supermarket::SetOpen(bool open) {
    opened = open;
    if (DataSaver* saver = DataSaver::Instance) saver->SetShopOpen(open);
}

void Supermarket::Close() {
    SetOpen(false);
    if (OpenBadge) OpenBadge->ShowOpened(false);
}

// Registers a placed piece once. Pieces already known return early, and furniture that is neither
// a gym machine nor a shelf unit is ignored.
void Supermarket::AddNewFurnitureIfNeeded(Furniture* piece) {
    if (auto* machine = dynamic_cast<GymMachine*>(piece)) {
        for (const auto& m : gymMachines)
            if (m.Get() == machine) return;
        // FillRegistries searches below this parent, so without the move a later refill would lose
        // the machine.
        if (GymMachinesParent) machine->transform()->SetParent(GymMachinesParent.Get(), true);
        gymMachines.emplace_back(machine);
        return;
    }
    auto* unit = dynamic_cast<Cupboard*>(piece);
    if (!unit) return;
    for (const auto& c : cupboards)
        if (c.Get() == unit) return;
    if (CupboardsParent) unit->transform()->SetParent(CupboardsParent.Get(), true);
    cupboards.emplace_back(unit);
}

std::vector<Checkout*> Supermarket::GetCheckouts() const {
    std::vector<Checkout*> out;
    for (const auto& c : checkouts)
        if (c) out.push_back(c.Get());
    return out;
}

std::vector<GymMachine*> Supermarket::GetGymMachines() const {
    std::vector<GymMachine*> out;
    for (const auto& m : gymMachines)
        if (m) out.push_back(m.Get());
    return out;
}

std::vector<GymMachine*> Supermarket::GetAvailableGymMachines() const {
    std::vector<GymMachine*> out;
    for (const auto& m : gymMachines)
        if (m && m->IsAvailableForClients()) out.push_back(m.Get());
    return out;
}

// Kinds come in the order first met, and machines that are unavailable at the moment count too,
// unlike in GetAvailableGymMachines.
std::vector<GymMachineTypeData*> Supermarket::GetGymMachinesTypes() const {
    std::vector<GymMachineTypeData*> out;
    for (const auto& m : gymMachines) {
        GymMachineData* data = m ? m->GymMachineData() : nullptr;
        GymMachineTypeData* kind = data ? data->gymMachineType : nullptr;
        if (kind && std::find(out.begin(), out.end(), kind) == out.end()) out.push_back(kind);
    }
    return out;
}

std::vector<Cupboard*> Supermarket::GetCupboards() const {
    std::vector<Cupboard*> out;
    for (const auto& c : cupboards)
        if (c) out.push_back(c.Get());
    return out;
}

std::vector<ShelvesList*> Supermarket::GetFullCupboardParts() const {
    std::vector<ShelvesList*> out;
    for (Cupboard* c : GetCupboards())
        for (const auto& part : c->ShelvesParts)
            if (part && part->HasProducts()) out.push_back(part.Get());
    return out;
}

std::vector<ProductData*> Supermarket::GetAvailableProducts() const {
    std::vector<ProductData*> out;
    for (Cupboard* c : GetCupboards())
        for (ProductData* p : c->GetAvailableProducts())
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

// The position plays no part in the choice. The strict comparison keeps the earlier checkout on a
// tie: queues of 3, 1 and 1 give the second.
Checkout* Supermarket::GetBestCheckout(glm::vec3) const {
    Checkout* best = nullptr;
    for (const auto& ref : checkouts) {
        Checkout* c = ref.Get();
        if (!c) continue;
        if (!best || c->GetQueueLength() < best->GetQueueLength()) best = c;
    }
    if (!best || best->HasMaxQueue()) return nullptr;
    return best;
}

void Supermarket::RemoveFromCheckout(StoreClient* client) {
    for (Checkout* c : GetCheckouts())
        if (c->ClientExist(client)) c->RemoveFromQueue(client);
}

// The gap between the two markers is the step for one section. With base x at 0, the next marker
// at 4 and 3 sections bought, the wall stands at 12. The count is clamped to 0 through the number
// of sections, and without both markers the wall stays where it is.
glm::vec3 Supermarket::WallTarget() const {
    DataSaver* saver = DataSaver::Instance;
    int n = saver ? saver->GetStoreEnlargements() : 0;
    if (n < 0) n = 0;
    if (n > static_cast<int>(AllSections.size())) n = static_cast<int>(AllSections.size());
    if (!BaseWallPos || !NextMovePos) return MovableWall ? MovableWall->position() : glm::vec3(0.f);
    glm::vec3 base = BaseWallPos->position();
    return base + static_cast<float>(n) * (NextMovePos->position() - base);
}

// Either jumps the wall into place, or plays the purchase: the real wall moves at once while a
// copy at the old place sinks into the floor. updateNavMesh matters only for the immediate case;
// the animated one schedules a rebuild regardless.
void Supermarket::UpdateSize(bool immediate, bool updateNavMesh) {
    if (!MovableWall) return;
    glm::vec3 target = WallTarget();
    if (immediate) {
        MovableWall->SetPosition(target);
        if (updateNavMesh) UpdateNavmesh();
        return;
    }
    // Copied before the real wall moves, since the copy takes its current position.
    engine::GameObject* copy = engine::Instantiate(MovableWall->gameObject(), MovableWall->position(), MovableWall->rotation(),
                                                   MovableWall->parent());
    MovableWall->SetPosition(target);
    if (copy) {
        glm::vec3 sunk = copy->transform()->position() - glm::vec3(0.f, kWallSinkDepth, 0.f);
        engine::tween::Move(copy->transform(), sunk, kWallSinkSeconds).SetDelay(kWallSinkDelay);
    }
    // Listeners run when the wall has moved but the navigation mesh is still the old one.
    OnNewSectionBought.Invoke();
    // The callback runs 4 seconds later, when the copy or the store may be gone, so it holds
    // references and checks each. The sinking ends at 3.2 + 0.7 = 3.9 seconds, just before the
    // rebuild; keep that order when changing the constants.
    engine::Ref<engine::GameObject> copyRef(copy);
    engine::Ref<Supermarket> self(this);
    engine::tween::Delay(kNavMeshRebuildDelay, [copyRef, self] {
        if (engine::GameObject* c = copyRef.Get()) {
            // Out of the geometry before the rebuild: destruction itself waits for the frame's end.
            c->SetActive(false);
            engine::Destroy(c);
        }
        if (Supermarket* s = self.Get()) s->UpdateNavmesh();
    });
}

void Supermarket::UpdateNavmesh() {
    if (NavMesh) NavMesh->BuildNavMesh();
}

// Each piece is saved with force off, and the saver's own save is then called at most once here,
// after all pieces have handed in their state.
void Supermarket::SaveData(bool force) {
    for (Cupboard* c : GetCupboards()) c->SaveData(false);
    for (GymMachine* m : GetGymMachines()) m->SaveData(false);
    if (force)
        if (DataSaver* saver = DataSaver::Instance) saver->SaveData();
}

void Supermarket::SpawnTestProducts(ProductData* product) {
    // Refilled first so that units added to the hierarchy since Awake are found too; the products
    // go to the first unit.
    FillRegistries();
    std::vector<Cupboard*> units = GetCupboards();
    if (!product || units.empty()) return;
    units.front()->SpawnOnShelv(product, 1, product->boxNumber);
}
