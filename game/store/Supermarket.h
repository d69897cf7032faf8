#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/save/ISavable.h"

class Cupboard;
class Checkout;
class GymBandTable;
class GymMachine;
class GymMachineTypeData;
class Furniture;
class ShelvesList;
class ProductData;
class StoreClient;
class OpenShop;
class SectionData;

// The store building: the registries of shelf units, checkouts and gym machines standing in it,
// the open flag, the enlargement wall that moves out with each section bought, and the
// navigation mesh customers walk on.
class Supermarket : public engine::Behaviour, public ISavable {
    ENGINE_COMPONENT(Supermarket)
public:
    engine::Ref<engine::Transform> CupboardsParent;
    engine::Ref<engine::Transform> CheckoutsParent;
    engine::Ref<engine::Transform> GymMachinesParent;
    std::vector<engine::Ref<Cupboard>> cupboards;
    std::vector<engine::Ref<Checkout>> checkouts;
    std::vector<engine::Ref<GymMachine>> gymMachines;
    engine::Ref<engine::NavMeshSurface> NavMesh;
    bool opened = false;
    std::vector<SectionData*> AllSections;
    engine::Ref<engine::Transform> MovableWall;
    engine::Ref<engine::Transform> BaseWallPos;
    engine::Ref<engine::Transform> NextMovePos;
    engine::Ref<OpenShop> OpenBadge;
    engine::Ref<::GymBandTable> GymBandTable;
    engine::Ref<engine::Transform> DoorPoint;
    engine::Event<> OnNewSectionBought;

    static constexpr float kWallSinkDelay = 3.2f;
    static constexpr float kWallSinkSeconds = 0.7f;
    static constexpr float kWallSinkDepth = 3.f;
    static constexpr float kNavMeshRebuildDelay = 4.f;

    static void Reflect(engine::TypeBuilder<Supermarket>& t);
    void Awake() override;

    void OnDataLoaded();
    bool IsOpen() const { return opened; }
    void SetOpen(bool open);
    void Close();

    void AddNewFurnitureIfNeeded(Furniture* piece);
    std::vector<Checkout*> GetCheckouts() const;
    std::vector<GymMachine*> GetGymMachines() const;
    // The machines a gym-goer may walk to now, in registry order.
    std::vector<GymMachine*> GetAvailableGymMachines() const;
    // The distinct kinds of the machines standing in the store.
    std::vector<GymMachineTypeData*> GetGymMachinesTypes() const;
    std::vector<Cupboard*> GetCupboards() const;
    std::vector<ShelvesList*> GetFullCupboardParts() const;
    std::vector<ProductData*> GetAvailableProducts() const;
    // The checkout with the shortest queue (the earlier on a tie); null when there is none or
    // its queue is full.
    Checkout* GetBestCheckout(glm::vec3 position) const;
    void RemoveFromCheckout(StoreClient* client);

    // The wall's place for the sections bought so far.
    glm::vec3 WallTarget() const;
    void UpdateSize(bool immediate, bool updateNavMesh);
    void UpdateNavmesh();
    void SaveData(bool force) override;
    void SpawnTestProducts(ProductData* product);

private:
    void FillRegistries();
};
