#include "game/store/Environment.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(Environment);

void Environment::Reflect(engine::TypeBuilder<Environment>& t) {
    t.Field("Supermarket", &Environment::Supermarket);
    t.Field("CardboxSpawner", &Environment::CardboxSpawner);
}

void Environment::SaveData(bool force) {
    if (force)
        if (DataSaver* saver = DataSaver::Instance) saver->SaveData();
}

void Environment::LoadCardboxes() {}
bool Environment::AreMoreProductsToCheckout() { return false; }
void Environment::SpawnSingleCardbox(GeneralProduct*) {}
void Environment::SaveCardboxes(bool) {}
