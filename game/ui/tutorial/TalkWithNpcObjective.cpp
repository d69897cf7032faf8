/*
 * Makes one character the goal of a tutorial step. SetActive points the world arrow at the client,
 * lets the player interact with it and waits for its DialogFinished event, which completes the
 * step. HandleDone then hides the arrow and drops the subscriptions.
 */
#include "game/ui/tutorial/TalkWithNpcObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/store/TalkableClient.h"
#include "game/ui/tutorial/InteractObjective.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(TalkWithNpcObjective);

void TalkWithNpcObjective::Reflect(engine::TypeBuilder<TalkWithNpcObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("talkableClient", &TalkWithNpcObjective::talkableClient);
    t.Field("ShowArrow", &TalkWithNpcObjective::ShowArrow);
    t.Field("HideArrowOnInteraction", &TalkWithNpcObjective::HideArrowOnInteraction);
    t.Field("ArrowPosDiff", &TalkWithNpcObjective::ArrowPosDiff);
    t.Field("ForceUseTargetTransformPosition", &TalkWithNpcObjective::ForceUseTargetTransformPosition);
}

// Each scene event runs once: its targets need not be safe to run twice.
void TalkWithNpcObjective::SetActive() {
    PlayerObjective::SetActive();
    if (!talkableClient) return;
    TutorialManager* tutorial = TutorialManager::Instance;
    if (ShowArrow && tutorial)
        tutorial->ShowTutorialArrow(InteractObjective::GetArrowPos(talkableClient.Get(), ForceUseTargetTransformPosition, ArrowPosDiff),
                                    talkableClient->transform());
    talkableClient->SetCanInteract(true);
    engine::Ref<TalkWithNpcObjective> self(this);
    talkableClient->DialogFinished.Subscribe(this, [self] {
        // Guards against a dialogue that ends after this objective is gone or already completed.
        if (!self || self->stepCompleted) return;
        engine::Log::Info("Current tutorial step interaction!");
        self->Complete();
    });
    // Optional early hiding, at the interaction instead of at the end of the dialogue. The
    // callback looks the manager up when it runs, so it holds no pointer to it.
    if (HideArrowOnInteraction) {
        talkableClient->OnInteractionDone.Subscribe(this, [] {
            if (TutorialManager* t = TutorialManager::Instance) t->HideArrow();
        });
    }
}

void TalkWithNpcObjective::HandleDone() {
    PlayerObjective::HandleDone();
    // Comes before the client check, so the arrow goes away even if the client no longer exists.
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->HideArrow();
    if (!talkableClient) return;
    talkableClient->DialogFinished.UnsubscribeAll(this);
    talkableClient->OnInteractionDone.UnsubscribeAll(this);
}

// TutorialManager::ShowTutorial calls this for steps that lie before the saved one, without
// running their SetActive.
void TalkWithNpcObjective::OnCompletedAndInactiveStep() {
    PlayerObjective::OnCompletedAndInactiveStep();
    // A finished conversation does not come back in later runs.
    if (talkableClient) talkableClient->gameObject()->SetActive(false);
}
