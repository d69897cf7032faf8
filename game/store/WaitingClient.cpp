/*
 * Polls the store once a second in a coroutine and raises onConditionMet once per run, when the
 * store is open and has a full cupboard part.
 */
#include "game/store/WaitingClient.h"

#include "game/store/Environment.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(WaitingClient);

void WaitingClient::Reflect(engine::TypeBuilder<WaitingClient>& t) {
    t.Field("startWaitOnStart", &WaitingClient::startWaitOnStart).Field("onConditionMet", &WaitingClient::onConditionMet);
}

void WaitingClient::Start() {
    if (startWaitOnStart) StartCoroutine(WaitForProductsAndOpenShop());
}

engine::Routine WaitingClient::WaitForProductsAndOpenShop() {
    while (true) {
        co_await engine::WaitForSeconds{1.f};
        // Looked up afresh on each pass, so a missing environment or store just means another
        // second of waiting.
        Environment* env = Environment::Instance;
        Supermarket* store = env ? env->Supermarket.Get() : nullptr;
        if (store && store->opened && !store->GetFullCupboardParts().empty()) break;
    }
    onConditionMet.Invoke(this);
}
