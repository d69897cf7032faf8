#include "game/store/Supermarket.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Checkout.h"
#include "game/store/SectionData.h"
#include "game/ui/MainUIManager.h"
#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(Supermarket);

void Supermarket::Reflect(engine::TypeBuilder<Supermarket>& t) {
    t.Field("CupboardsParent", &Supermarket::CupboardsParent);
    t.Field("CheckoutsParent", &Supermarket::CheckoutsParent);
    t.Field("GymMachinesParent", &Supermarket::GymMachinesParent);
    t.Field("NavMesh", &Supermarket::NavMesh);
    t.Field("AllSections", &Supermarket::AllSections);
    t.Field("MovableWall", &Supermarket::MovableWall);
    t.Field("BaseWallPos", &Supermarket::BaseWallPos);
    t.Field("NextMovePos", &Supermarket::NextMovePos);
    t.Field("GymBandTable", &Supermarket::GymBandTable);
    t.Field("DoorPoint", &Supermarket::DoorPoint);
}

void Supermarket::Awake() {
    FillRegistries();
    DataSaver::OnDataLoaded.Subscribe(this, [this] { OnDataLoaded(); });
}

void Supermarket::FillRegistries() {
    checkouts.clear();
    if (CheckoutsParent)
        for (Checkout* c : CheckoutsParent->gameObject()->GetComponentsInChildren<Checkout>()) checkouts.emplace_back(c);
}

void Supermarket::OnDataLoaded() {
    DataSaver* saver = DataSaver::Instance;
    opened = saver && saver->GetShopOpen();
    GameManager* gm = GameManager::Instance;
    if (gm && gm->mainUIManager) gm->mainUIManager->InitSections(AllSections);
}

void Supermarket::SetOpen(bool open) {
    opened = open;
    if (DataSaver* saver = DataSaver::Instance) saver->SetShopOpen(open);
}

void Supermarket::Close() { SetOpen(false); }

void Supermarket::AddNewFurnitureIfNeeded(Furniture*) {}

std::vector<Checkout*> Supermarket::GetCheckouts() const {
    std::vector<Checkout*> out;
    for (const auto& c : checkouts)
        if (c) out.push_back(c.Get());
    return out;
}

std::vector<GymMachine*> Supermarket::GetGymMachines() const { return {}; }
std::vector<Cupboard*> Supermarket::GetCupboards() const { return {}; }
std::vector<ShelvesList*> Supermarket::GetFullCupboardParts() const { return {}; }
std::vector<ProductData*> Supermarket::GetAvailableProducts() const { return {}; }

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

glm::vec3 Supermarket::WallTarget() const {
    DataSaver* saver = DataSaver::Instance;
    int n = saver ? saver->GetStoreEnlargements() : 0;
    if (n < 0) n = 0;
    if (n > static_cast<int>(AllSections.size())) n = static_cast<int>(AllSections.size());
    if (!BaseWallPos || !NextMovePos) return MovableWall ? MovableWall->position() : glm::vec3(0.f);
    glm::vec3 base = BaseWallPos->position();
    return base + static_cast<float>(n) * (NextMovePos->position() - base);
}

void Supermarket::UpdateSize(bool immediate, bool updateNavMesh) {
    if (!MovableWall) return;
    glm::vec3 target = WallTarget();
    if (immediate) {
        MovableWall->SetPosition(target);
        if (updateNavMesh) UpdateNavmesh();
        return;
    }
    engine::GameObject* copy = engine::Instantiate(MovableWall->gameObject(), MovableWall->position(), MovableWall->rotation(),
                                                   MovableWall->parent());
    MovableWall->SetPosition(target);
    if (copy) {
        glm::vec3 sunk = copy->transform()->position() - glm::vec3(0.f, kWallSinkDepth, 0.f);
        engine::tween::Move(copy->transform(), sunk, kWallSinkSeconds).SetDelay(kWallSinkDelay);
    }
    OnNewSectionBought.Invoke();
    engine::Ref<engine::GameObject> copyRef(copy);
    engine::Ref<Supermarket> self(this);
    engine::tween::Delay(kNavMeshRebuildDelay, [copyRef, self] {
        if (engine::GameObject* c = copyRef.Get()) engine::Destroy(c);
        if (Supermarket* s = self.Get()) s->UpdateNavmesh();
    });
}

void Supermarket::UpdateNavmesh() {
    if (NavMesh) NavMesh->BuildNavMesh();
}

void Supermarket::SaveData(bool force) {
    if (force)
        if (DataSaver* saver = DataSaver::Instance) saver->SaveData();
}

void Supermarket::SpawnTestProducts(ProductData*) {}
