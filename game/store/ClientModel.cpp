/*
 * Turns clip indices into animator state names and cross-fades to them. Init collects those names
 * once, and until it has run every index is refused because the list is empty.
 */
#include "game/store/ClientModel.h"

#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(ClientModel);

void ClientModel::Reflect(engine::TypeBuilder<ClientModel>& t) {
    t.Field("anims", &ClientModel::anims)
        .Field("head", &ClientModel::head)
        .Field("giveHeadModifier", &ClientModel::giveHeadModifier)
        .Field("ShoppingBag", &ClientModel::ShoppingBag);
}

void ClientModel::Start() { Init(false); }

// Only the first call has an effect, so the bag must be requested before Start or a walk, idle or
// buy clip runs Init with false.
void ClientModel::Init(bool showShoppingBag) {
    if (init) return;
    init = true;
    if (!anims) anims = GetComponentInChildren<engine::Animator>(true);
    animationNames.clear();
    if (anims)
        for (int i = 0; i < anims->stateCount(); ++i) animationNames.push_back(anims->stateName(i));
    if (ShoppingBag) ShoppingBag->SetActive(showShoppingBag);
}

void ClientModel::PlayWalk() {
    Init(false);
    PlayAnimation(Walk, kFade);
}

void ClientModel::PlayIdle() {
    Init(false);
    PlayAnimation(Idle, kFade);
}

void ClientModel::PlayBuy() {
    Init(false);
    PlayAnimation(Take, kFade);
}

void ClientModel::PlayGiveMoney() {
    PlayAnimation(GiveMoney, kFade);
    // The head turn starts after 0.3 seconds and takes 0.5, so it ends at 0.8, before the clip is
    // stopped at 1.
    if (head) engine::tween::LocalRotate(head.Get(), giveHeadModifier, 0.5f).SetDelay(0.3f);
    // Drops the stop still pending from an earlier hand-over, which would otherwise cut this one
    // short.
    StopAllCoroutines();
    StartCoroutine(StopAnimationAfter(1.f));
}

void ClientModel::PlayGetGymBand() { PlayAnimation(GiveMoney, kFade); }
void ClientModel::PlayRun() { PlayAnimation(Run, kFade); }
void ClientModel::PlayPushUps() { PlayAnimation(PushUps, kFade); }

// Returns false for an index the animator has no state for: with four states, PushUps (5) is
// refused.
bool ClientModel::PlayAnimation(int index, float fadeLength) {
    if (index < 0 || index >= static_cast<int>(animationNames.size()) || !anims) return false;
    return anims->CrossFade(animationNames[static_cast<size_t>(index)], fadeLength);
}

void ClientModel::Resume() {
    if (anims && !animationNames.empty()) anims->Play(animationNames.front());
}

engine::Routine ClientModel::StopAnimationAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The hand-over pose stays frozen until the next clip is played.
    if (anims) anims->Stop();
}
