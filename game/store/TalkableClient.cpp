/*
 * Runs a conversation from start to end. StartDialog turns the character to the player, switches
 * on the dialogue camera and swaps the controls for the dialogue screen; EndDialog, called back by
 * that screen, reverses the swap and raises DialogFinished. CanInteract is the gate between the
 * two: Start and StartDialog close it, and it opens through SetCanInteract or at the end of a
 * repeatable dialogue.
 */
#include "game/store/TalkableClient.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/store/ClientModel.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/DialogScreen.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(TalkableClient);

namespace {
// Null when there is no GameManager or its UI reference is empty, so callers test the result.
MainUIManager* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->mainUIManager.Get() : nullptr;
}
}  // namespace

void TalkableClient::Reflect(engine::TypeBuilder<TalkableClient>& t) {
    t.Inherit<Interactable>();
    t.Field("clientModel", &TalkableClient::clientModel)
        .Field("dialogCamera", &TalkableClient::dialogCamera)
        .Field("oneTimeDialog", &TalkableClient::oneTimeDialog);
    t.Method("StartDialog", &TalkableClient::StartDialog);
}

void TalkableClient::Start() {
    if (clientModel) clientModel->PlayIdle();
    CanInteract = false;
}

void TalkableClient::OnInteractionAction(InteractionSystem*) {
    engine::Log::Info("talkable client interaction");
    StartDialog();
}

void TalkableClient::StartDialog() {
    isDialogActive = true;
    CanInteract = false;
    PlayerManager* pm = PlayerManager::Instance;
    PlayerObject* player = pm ? pm->PlayerObject() : nullptr;
    if (player) {
        glm::vec3 me = transform()->position();
        glm::vec3 target = player->transform()->position();
        // Aiming at the character's own height keeps the turn level, with no tilt towards a higher
        // or lower player.
        target.y = me.y;
        // With the player straight above or below, the levelled distance is 0 and gives no
        // direction to face, so the turn is skipped.
        if (glm::length(target - me) > 1e-4f) transform()->LookAt(target);
    }
    if (dialogCamera) dialogCamera->SetActive(true);
    MainUIManager* ui = Hub();
    if (!ui) return;
    if (ui->ControlsView) ui->ControlsView->Hide();
    if (DialogScreen* dialog = ui->DialogScreen.Get()) {
        dialog->Show();
        DialogScreen::Context context;
        context.NpcTextKey = "NPC_DIALOG_0";
        context.OptionTextKey = "NPC_DIALOG_OPTION_0";
        context.OnDialogEnd = [self = engine::Ref<TalkableClient>(this)] {
            if (self) self->EndDialog();
        };
        dialog->SetContext(context);
    }
}

void TalkableClient::EndDialog() {
    isDialogActive = false;
    // After a one-time dialogue the gate stays closed until SetCanInteract opens it.
    if (!oneTimeDialog) CanInteract = true;
    if (dialogCamera) dialogCamera->SetActive(false);
    if (MainUIManager* ui = Hub()) {
        if (ui->ControlsView) ui->ControlsView->Show();
        if (ui->DialogScreen) ui->DialogScreen->Hide();
    }
    // Raised last, so a listener's own SetCanInteract call is not overwritten by the reset above.
    if (DialogFinished.Count() > 0) DialogFinished.Invoke();
}
