/*
 * Creates people from a shuffled pool of allowed templates and places them at shopper or passer-by
 * points. Each spawn takes one entry out of the pool, and an empty pool is refilled, so every
 * allowed entry is used once before any comes round again. Passers-by are set walking here, while
 * shoppers are returned without a destination for the caller to direct.
 */
#include "game/store/ClientSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/store/WalkingClient.h"

ENGINE_REGISTER_COMPONENT(ClientSpawner);

void ClientSpawner::Reflect(engine::TypeBuilder<ClientSpawner>& t) {
    t.Field("ClientPrefabs", &ClientSpawner::ClientPrefabs)
        .Field("ClientSpawnPoints", &ClientSpawner::ClientSpawnPoints)
        .Field("CitizensSpawnPoints", &ClientSpawner::CitizensSpawnPoints)
        .Field("CitizensParent", &ClientSpawner::CitizensParent)
        .Field("ClientsParent", &ClientSpawner::ClientsParent)
        .Field("ProhibitedClientPrefabsIndices", &ClientSpawner::ProhibitedClientPrefabsIndices);
}

void ClientSpawner::Awake() { InitRandomClients(); }

// Prohibited entries are matched by their position in ClientPrefabs, so reordering that list
// changes which templates are excluded.
void ClientSpawner::InitRandomClients() {
    std::vector<engine::Ref<engine::GameObject>> allowed;
    for (size_t i = 0; i < ClientPrefabs.size(); ++i) {
        int index = static_cast<int>(i);
        if (std::find(ProhibitedClientPrefabsIndices.begin(), ProhibitedClientPrefabsIndices.end(), index) ==
            ProhibitedClientPrefabsIndices.end())
            allowed.push_back(ClientPrefabs[i]);
    }
    randomizedClients.clear();
    while (!allowed.empty()) {
        int pick = Utils::RandomIndex(static_cast<int>(allowed.size()));
        randomizedClients.push_back(allowed[static_cast<size_t>(pick)]);
        allowed.erase(allowed.begin() + pick);
    }
}

// Returns null when there is no template, point or WalkingClient component, so callers must check
// the result before using it.
WalkingClient* ClientSpawner::SpawnPerson(engine::Transform* point) {
    // If the refill still leaves the pool empty, no template is allowed, and the next check
    // reports it.
    if (randomizedClients.empty()) InitRandomClients();
    if (randomizedClients.empty() || !point) {
        engine::Log::Error("ClientSpawner: no person template or point to spawn at");
        return nullptr;
    }
    int pick = Utils::RandomIndex(static_cast<int>(randomizedClients.size()));
    engine::GameObject* original = randomizedClients[static_cast<size_t>(pick)].Get();
    // The entry is removed before it is tested, so an empty reference is used up and cannot block
    // later spawns.
    randomizedClients.erase(randomizedClients.begin() + pick);
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(original, point->position(), point->rotation());
    if (!copy) return nullptr;
    // Templates may be stored switched off in the scene so that they never walk themselves.
    copy->SetActive(true);
    return copy->GetComponent<WalkingClient>();
}

engine::GameObject* ClientSpawner::SpawnNextClient() {
    // Shoppers appear at one of the same points they leave by. With no points this is null, which
    // SpawnPerson logs and refuses.
    engine::Transform* point = GetLeaveTransform();
    WalkingClient* person = SpawnPerson(point);
    if (!person) return nullptr;
    if (ClientsParent) person->transform()->SetParent(ClientsParent.Get(), true);
    return person->gameObject();
}

engine::GameObject* ClientSpawner::SpawnNextCitizen() {
    if (CitizensSpawnPoints.empty()) {
        engine::Log::Error("ClientSpawner: no passer-by points");
        return nullptr;
    }
    WalkingClient* person = SpawnPerson(CitizensSpawnPoints[0].Get());
    if (!person) return nullptr;
    if (CitizensParent) person->transform()->SetParent(CitizensParent.Get(), true);
    // The walk goes from point 0 to point 1. With a single point, 1 % 1 is 0, so start and end
    // coincide and the index stays valid.
    engine::Transform* end = CitizensSpawnPoints[1 % CitizensSpawnPoints.size()].Get();
    person->GoToLinear(end ? end->position() : person->transform()->position());
    return person->gameObject();
}

// Picks a new random point on each call, so a shopper may leave by a different point than it came
// from.
engine::Transform* ClientSpawner::GetLeaveTransform() {
    if (ClientSpawnPoints.empty()) return nullptr;
    return ClientSpawnPoints[static_cast<size_t>(Utils::RandomIndex(static_cast<int>(ClientSpawnPoints.size())))].Get();
}
