#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class ClientModel;

// A person the player can talk to: a tap opens a one-line dialogue with a single answer. The
// tutorial makes it tappable and waits for the end of the dialogue.
class TalkableClient : public Interactable {
    ENGINE_COMPONENT(TalkableClient)
public:
    engine::Ref<::ClientModel> clientModel;
    engine::Ref<engine::GameObject> dialogCamera;
    bool oneTimeDialog = false;
    bool isDialogActive = false;
    engine::Event<> DialogFinished;

    static void Reflect(engine::TypeBuilder<TalkableClient>& t);
    void Start() override;
    void OnInteractionAction(InteractionSystem* interactionSystem) override;
    void StartDialog();
    void EndDialog();
    void SetCanInteract(bool flag) { CanInteract = flag; }
};
