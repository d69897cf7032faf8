/*
 * Declares a sign with one piece of state, shopOpen, which decides the visible model and the
 * action offered.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class PlateModel;
class ActionData;

// The store's open sign: a tap turns it and opens or closes the store.
class OpenShop : public Interactable {
    ENGINE_COMPONENT(OpenShop)
public:
    bool shopOpen = false;
    engine::Ref<PlateModel> innerModelOpened;
    engine::Ref<PlateModel> innerModelClosed;
    // May be null; the sign then offers its ordinary action while the store is open too.
    ActionData* closeAction = nullptr;
    // Fired after the models and the environment have been switched.
    engine::SceneEvent OnOpen;
    engine::SceneEvent OnClose;

    static void Reflect(engine::TypeBuilder<OpenShop>& t);

    void ShowOpened(bool flag);
    void SetCanInteract(bool flag) { CanInteract = flag; }

    void OnInteractionAction(InteractionSystem* sourceContext) override;
    ActionData* GetDefaultAction(InteractionSystem* sourceContext) override;
};
