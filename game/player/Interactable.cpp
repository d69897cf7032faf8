/*
 * Holds the shared behaviour of things the player can tap: focus outline, available actions, and
 * the choice between a click and a long press. OnInteraction either acts at once or, with
 * interactionOnMouseUp set, starts watching the press. A coroutine then calls CheckLongClick each
 * frame until the press is released, drifts too far or lasts long enough. The flag
 * checkingLongClick links these steps: while it is set the watch runs and the object refuses new
 * interactions.
 */
#include "game/player/Interactable.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/ui/MainUIManager.h"
#include "game/core/GameManager.h"

namespace {
// Null while there is no game manager or it has no UI manager, so each caller checks before
// showing press progress.
MainUIManager* Hub() {
    GameManager* game = GameManager::Instance;
    return game ? game->mainUIManager.Get() : nullptr;
}
}  // namespace

void Interactable::Reflect(engine::TypeBuilder<Interactable>& t) {
    t.Field("defaultAction", &Interactable::defaultAction);
    t.Field("needOutline", &Interactable::needOutline);
    t.Field("canInteractWithoutAim", &Interactable::canInteractWithoutAim);
    t.Field("autoLoseFocusOnInteraction", &Interactable::autoLoseFocusOnInteraction);
    t.Field("interactionOnMouseUp", &Interactable::interactionOnMouseUp);
    t.Field("longClickTime", &Interactable::longClickTime);
    t.Field("ToOutline", &Interactable::ToOutline);
    t.Field("CanInteract", &Interactable::CanInteract);
    t.Field("DestroyOutlineEachTime", &Interactable::DestroyOutlineEachTime);
}

std::string Interactable::GetInfo(InteractionSystem*) { return {}; }

void Interactable::OnInteraction(InteractionSystem* sourceContext) {
    if (interactionOnMouseUp) {
        // The action is put off until the release, and the object isn't ready for another one
        // meanwhile.
        ReadyForInteraction = false;
        StartLongClickCheck();
        return;
    }
    // Listeners are told before the action runs, so they see the object in its state before the
    // change.
    OnInteractionDone.Invoke();
    OnInteractionAction(sourceContext);
}

// Acts at once even when interactionOnMouseUp is set, skipping the press check.
void Interactable::Interaction(InteractionSystem* sourceContext) {
    OnInteractionDone.Invoke();
    OnInteractionAction(sourceContext);
}

ActionData* Interactable::GetDefaultAction(InteractionSystem*) {
    // Uses the shared instance and ignores the context passed in; without an instance there is no
    // default action.
    InteractionSystem* hands = InteractionSystem::Instance;
    return hands ? hands->GetAction(defaultAction) : nullptr;
}

bool Interactable::SupportsLongClick() { return false; }

std::vector<ActionData*> Interactable::GetAvailableActions(InteractionSystem* sourceContext) {
    std::vector<ActionData*> actions;
    if (ActionData* action = GetDefaultAction(sourceContext)) actions.push_back(action);
    return actions;
}

bool Interactable::CanBeInteracted(InteractionSystem* sourceContext) {
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    const bool handEmpty = !hands || !hands->GetGrabbedObject();
    // Refusing while a press is being watched keeps a second interaction from restarting its
    // timer. Without an InteractionSystem the hand counts as empty.
    return CanInteract && !checkingLongClick && handEmpty;
}

bool Interactable::IsReadyForInteraction(InteractionSystem*) { return ReadyForInteraction; }

void Interactable::HandleLongClick() {}

void Interactable::OnEnable() {
    // Resumes a press that was still being watched when the object was disabled. The time already
    // counted is kept.
    if (checkingLongClick && !longClickWatch_.IsRunning()) longClickWatch_ = StartCoroutine(WatchLongClick());
}

engine::Routine Interactable::WatchLongClick() {
    // What the press fires may destroy the object at once: its lifetime says when to stop.
    const std::shared_ptr<engine::Lifetime> life = GetLifetime();
    while (life->alive && checkingLongClick) {
        co_await engine::NextFrame{};
        // Checked again after the wait, because the object may have been destroyed or the press
        // ended in between; the lifetime is tested first, before any member is touched.
        if (!life->alive || !checkingLongClick) break;
        CheckLongClick();
    }
}

bool Interactable::ShouldDisplayLongClickInteractionHint() { return false; }

void Interactable::LongClickEndBeforeFire(float) {}

void Interactable::ShowOutline(bool flag) {
    if (needOutline) {
        engine::Outline* current = outline.Get();
        if (!current) {
            engine::GameObject* target = ToOutline ? ToOutline->gameObject() : nullptr;
            if (target) {
                current = target->GetComponent<engine::Outline>();
                // A component already on its way out must not be reused, or the outline would
                // vanish shortly after being shown.
                if (current && current->IsDestroying()) current = nullptr;
                // Only created when it is to be shown; hiding an outline that doesn't exist adds
                // nothing.
                if (!current && flag) {
                    current = target->AddComponent<engine::Outline>();
                    current->SetMode(engine::OutlineMode::OutlineAll);
                    current->SetColor(engine::Color{0.f, 1.f, 0.f, 1.f});
                    current->SetWidth(5.f);
                }
                outline = current;
            } else if (!outlineMissingLogged_) {
                // An object authored without its outline target is still tappable; it just
                // shows no green edge.
                outlineMissingLogged_ = true;
                engine::Log::Warning("Interactable \"" + name() + "\" has no object to outline");
            }
        }
        if (current) {
            if (!DestroyOutlineEachTime) {
                current->SetEnabled(flag);
            } else if (!flag) {
                // In this mode the component lives only while the object is focused. The reference
                // is cleared too, so the next focus looks up or creates a new one.
                engine::Destroy(current);
                outline.Reset();
            } else {
                current->SetEnabled(true);
            }
        }
    }
    // Set even when the object has no outline, since focus is what makes it ready for interaction.
    ReadyForInteraction = flag;
}

void Interactable::StartLongClickCheck() {
    clickTime = 0.f;
    checkingLongClick = true;
    // Only objects that support a long press start the hub's indicator; the press is watched for
    // the others too, as their click waits for the release.
    if (SupportsLongClick())
        if (MainUIManager* hub = Hub()) hub->StartLongClick();
    startClickPos = engine::Input::mousePosition();
    // Reuses a running watch instead of starting a second one, which would count each frame twice.
    // On an inactive object, OnEnable starts it later.
    if (!longClickWatch_.IsRunning() && IsActiveAndEnabled()) longClickWatch_ = StartCoroutine(WatchLongClick());
}

void Interactable::CheckLongClick() {
    if (!checkingLongClick) return;
    // A press released in the frame it began shows no release afterwards, only a pointer no
    // longer held: that ends the press too, or the object would wait for it for good.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
        // A release before the long press fired counts as the click. The context from
        // OnInteraction isn't stored, so the shared instance is passed.
        if (interactionOnMouseUp) {
            OnInteractionDone.Invoke();
            OnInteractionAction(InteractionSystem::Instance);
        } else if (clickTime > 0.f && clickTime < longClickTime) {
            LongClickEndBeforeFire(clickTime);
        }
        checkingLongClick = false;
    }
    // After a release there is nothing left to time, so the code below runs only while the button
    // is held.
    if (!engine::Input::GetMouseButton(0)) return;
    // A pointer that moves farther than PressScope from its start is treated as a drag: the press
    // is dropped without a click or a long press. A distance exactly equal to the limit still
    // counts as holding.
    if (glm::distance(engine::Input::mousePosition(), startClickPos) > InteractionSystem::PressScope) {
        checkingLongClick = false;
        if (MainUIManager* hub = Hub()) hub->EndLongClick();
        LongClickEndBeforeFire(clickTime);
        return;
    }
    clickTime += engine::Time::deltaTime;
    // Clearing the flag first means the later release doesn't also fire a click. With
    // longClickTime 1 and frames of 0.25, the hub gets 0.25, 0.5 and 0.75, and the fourth check
    // fires the long press. A longClickTime of 0 fires at the first check and so never reaches the
    // division below.
    if (clickTime >= longClickTime) {
        checkingLongClick = false;
        if (MainUIManager* hub = Hub()) hub->EndLongClick();
        HandleLongClick();
    } else if (MainUIManager* hub = Hub()) {
        hub->UpdateLongClick(clickTime / longClickTime);
    }
}
