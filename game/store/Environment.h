#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/core/save/ISavable.h"

namespace engine {
class Transform;
}
class Supermarket;
class GeneralProduct;

// Not built yet: the scene hub of the store world. Stands in as a store without loose boxes or
// furniture; it leaves the saved boxes and shelves in the model as they were loaded.
class Environment : public Singleton<Environment>, public ISavable {
    ENGINE_COMPONENT(Environment)
public:
    engine::Ref<::Supermarket> Supermarket;
    // The delivery spot; loose boxes are its children.
    engine::Ref<engine::Transform> CardboxSpawner;

    static void Reflect(engine::TypeBuilder<Environment>& t);

    void SaveData(bool force) override;
    void LoadCardboxes();
    bool AreMoreProductsToCheckout();
    void SpawnSingleCardbox(GeneralProduct* product);
    void SaveCardboxes(bool force);
};
