/*
 * Turns the store's sign and passes the new state on. An interaction flips shopOpen through
 * ShowOpened, which swaps the two models, tells the environment and fires the matching event;
 * GetDefaultAction then offers the action that fits the state.
 */
#include "game/store/OpenShop.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/SoundEngine.h"
#include "game/player/ActionData.h"
#include "game/store/Environment.h"
#include "game/store/PlateModel.h"

ENGINE_REGISTER_COMPONENT(OpenShop);

void OpenShop::Reflect(engine::TypeBuilder<OpenShop>& t) {
    t.Inherit<Interactable>();
    t.Field("innerModelOpened", &OpenShop::innerModelOpened);
    t.Field("innerModelClosed", &OpenShop::innerModelClosed);
    t.Field("closeAction", &OpenShop::closeAction);
    t.Field("OnOpen", &OpenShop::OnOpen);
    t.Field("OnClose", &OpenShop::OnClose);
    t.Method("SetCanInteract", &OpenShop::SetCanInteract);
}

void OpenShop::OnInteractionAction(InteractionSystem*) {
    engine::Log::Info(fmt::format("Open interaction {}", engine::Time::time));
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayPlayerEffect(PlayerEffect::OPEN);
    ShowOpened(!shopOpen);
}

// Sets the state rather than toggling it, and fires OnOpen or OnClose even when the state was
// already the same. The environment is told before the event, so listeners find the store already
// switched.
void OpenShop::ShowOpened(bool flag) {
    shopOpen = flag;
    PlateModel* shown = flag ? innerModelOpened.Get() : innerModelClosed.Get();
    PlateModel* hidden = flag ? innerModelClosed.Get() : innerModelOpened.Get();
    if (shown) shown->Show();
    if (hidden) hidden->Hide();
    // The outline has to follow the model now visible, so the one held for the previous model is
    // dropped.
    if (shown && shown->toOutline) {
        ToOutline = shown->toOutline;
        outline.Reset();
    }
    if (Environment* env = Environment::Instance) env->SetSupermarketOpen(flag);
    if (flag) OnOpen.Invoke();
    else OnClose.Invoke();
}

ActionData* OpenShop::GetDefaultAction(InteractionSystem* sourceContext) {
    engine::Log::Info(fmt::format("Get action {}", engine::Time::time));
    if (shopOpen && closeAction) return closeAction;
    return Interactable::GetDefaultAction(sourceContext);
}
