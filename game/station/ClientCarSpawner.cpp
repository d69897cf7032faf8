/*
 * Copies car templates into the scene and holds a reference to each copy, which gives
 * ClientCarManager the number of cars it limits its queue by. References whose car is gone may
 * stay in the list for a while: the readers skip them, and RemoveClientCar clears them out.
 */
#include "game/station/ClientCarSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/station/ClientCar.h"

ENGINE_REGISTER_COMPONENT(ClientCarSpawner);

void ClientCarSpawner::Reflect(engine::TypeBuilder<ClientCarSpawner>& t) {
    t.Field("carsPrefabs", &ClientCarSpawner::carsPrefabs);
    t.Field("Colors", &ClientCarSpawner::Colors);
    t.Field("SpawnParent", &ClientCarSpawner::SpawnParent);
    t.Field("SpawnPoint", &ClientCarSpawner::SpawnPoint);
}

std::vector<ClientCar*> ClientCarSpawner::ClientCars() const {
    std::vector<ClientCar*> cars;
    for (const auto& ref : clientCars)
        if (ClientCar* c = ref.Get()) cars.push_back(c);
    return cars;
}

// Counts only references that still hold a car, so the list's own size can be larger than this
// number.
int ClientCarSpawner::ClientCarCount() const {
    return static_cast<int>(std::count_if(clientCars.begin(), clientCars.end(), [](const engine::Ref<ClientCar>& c) { return bool(c); }));
}

ClientCar* ClientCarSpawner::SpawnClientCar(engine::GameObject* carTemplate) {
    if (!carTemplate) return nullptr;
    engine::Transform* point = SpawnPoint.Get();
    engine::GameObject* copy =
        point ? engine::Instantiate(carTemplate, point->position(), point->rotation(), SpawnParent.Get())
              : engine::Instantiate(carTemplate, SpawnParent.Get());
    // The copy is switched on here, so a template may itself be inactive.
    copy->SetActive(true);
    ClientCar* car = copy->GetComponent<ClientCar>();
    if (!car) {
        engine::Log::Error("The car template has no ClientCar");
        // A copy without the component is destroyed before it enters the list, so it is never
        // counted.
        engine::Destroy(copy);
        return nullptr;
    }
    clientCars.emplace_back(car);
    return car;
}

ClientCar* ClientCarSpawner::SpawnRandomClientCar() {
    return SpawnClientCar(lurvan::ListExtensions::RandomItem(carsPrefabs).Get());
}

void ClientCarSpawner::RemoveClientCar(ClientCar* car) {
    // Empty references go out along with the given car; a null car clears out just those.
    clientCars.erase(std::remove_if(clientCars.begin(), clientCars.end(),
                                    [&](const engine::Ref<ClientCar>& c) { return !c || c.Get() == car; }),
                     clientCars.end());
}

void ClientCarSpawner::DestroyClientCar(ClientCar* car) {
    // The car leaves the list first, so the count drops at once and does not depend on when the
    // engine removes the object.
    RemoveClientCar(car);
    if (car) engine::Destroy(car->gameObject());
}
