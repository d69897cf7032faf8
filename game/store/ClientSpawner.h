#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

class WalkingClient;

// Creates people from a set of templates: each allowed template once, in random order, before
// any is used again. One spawner serves the shoppers, another the passers-by.
class ClientSpawner : public engine::Behaviour {
    ENGINE_COMPONENT(ClientSpawner)
public:
    std::vector<engine::Ref<engine::GameObject>> ClientPrefabs;
    std::vector<engine::Ref<engine::GameObject>> randomizedClients;
    std::vector<engine::Ref<engine::Transform>> ClientSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> CitizensSpawnPoints;
    engine::Ref<engine::Transform> CitizensParent;
    engine::Ref<engine::Transform> ClientsParent;
    std::vector<int> ProhibitedClientPrefabsIndices;

    static void Reflect(engine::TypeBuilder<ClientSpawner>& t);
    void Awake() override;

    void InitRandomClients();
    WalkingClient* SpawnPerson(engine::Transform* point);
    engine::GameObject* SpawnNextClient();
    engine::GameObject* SpawnNextCitizen();
    engine::Transform* GetLeaveTransform();
};
