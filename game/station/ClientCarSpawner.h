#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ClientCar;

// Makes client cars from the car templates at the spawn point and keeps the ones in play.
class ClientCarSpawner : public engine::Behaviour {
    ENGINE_COMPONENT(ClientCarSpawner)
public:
    std::vector<engine::Ref<engine::GameObject>> carsPrefabs;
    std::vector<engine::Color> Colors;
    engine::Ref<engine::Transform> SpawnParent;
    engine::Ref<engine::Transform> SpawnPoint;

    static void Reflect(engine::TypeBuilder<ClientCarSpawner>& t);

    // From creation until the car starts to drive away.
    std::vector<ClientCar*> ClientCars() const;
    int ClientCarCount() const;
    ClientCar* SpawnClientCar(engine::GameObject* carTemplate);
    ClientCar* SpawnRandomClientCar();
    void RemoveClientCar(ClientCar* car);
    void DestroyClientCar(ClientCar* car);

private:
    std::vector<engine::Ref<ClientCar>> clientCars;
};
