/*
 * Drives two characters that are already placed in the store scene. The waiting customer has to
 * join the shoppers only when the store is open and also has stock, and the talking customer has
 * to run its dialog once, from the tap through the camera, the text and the chosen option back to
 * the player's controls. Both tests change one condition, step the scene and then look at what the
 * character did.
 */
#include <gtest/gtest.h>

#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/TalkableClient.h"
#include "game/store/WaitingClient.h"
#include "game/ui/DialogScreen.h"
#include "tests/game/store/StoreWorld.h"

namespace {

class SceneCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.loaded);
        ASSERT_TRUE(scene.Started());
        // Both characters are found by their path in the scene, so renaming or moving them there
        // means changing these strings too.
        talker = engine::GameObject::Find("Customers/Talking Customer")->GetComponent<TalkableClient>();
        waiter = engine::GameObject::Find("Customers/Waiting Customer")->GetComponent<WaitingClient>();
        ASSERT_NE(talker, nullptr);
        ASSERT_NE(waiter, nullptr);
    }
    StoreWorld scene;
    TalkableClient* talker = nullptr;
    WaitingClient* waiter = nullptr;
};

TEST_F(SceneCharacters, TheWaitingCustomerShopsOnceTheStoreIsOpenAndStocked) {
    StoreClient* shopper = waiter->GetComponent<StoreClient>();
    // The waiting customer counts as shopping once the StoreClient on its own object is in the
    // director's list.
    auto registered = [&] {
        for (auto& c : scene.director().shoppingClients)
            if (c.Get() == shopper) return true;
        return false;
    };
    // The shelves are cleared first, so that opening the store meets only one of the two
    // conditions.
    scene.Empty();
    scene.store().opened = true;
    scene.StepSeconds(3.f);
    // Open but nothing on the shelves: it keeps waiting.
    EXPECT_FALSE(registered());
    scene.Stock(scene.AnyProduct(), 2);
    scene.StepSeconds(1.05f);
    EXPECT_TRUE(registered());
    EXPECT_EQ(shopper->CurrentDestination(), ClientDestionation::Shelf);
    EXPECT_NE(shopper->nextCupboard, nullptr);
}

TEST_F(SceneCharacters, AOneTimeTalkerTalksOnceAndGivesTheControlsBack) {
    EXPECT_FALSE(talker->CanInteract);
    talker->SetCanInteract(true);
    int finished = 0;
    talker->DialogFinished.Subscribe([&] { ++finished; });
    MainUIManager& ui = scene.ui();
    ui.ControlsView->Hide();
    talker->OnInteraction(InteractionSystem::Instance.Get());
    EXPECT_TRUE(talker->isDialogActive);
    EXPECT_FALSE(talker->CanInteract);
    EXPECT_TRUE(talker->dialogCamera->activeSelf());
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(ui.DialogScreen->IsVisible());
    EXPECT_EQ(ui.DialogScreen->context.NpcTextKey, "NPC_DIALOG_0");
    EXPECT_EQ(ui.DialogScreen->context.OptionTextKey, "NPC_DIALOG_OPTION_0");
    // The talker turned to face the player.
    glm::vec3 toPlayer = PlayerManager::Instance->PlayerObject()->transform()->position() - talker->transform()->position();
    // Height is dropped so that only the heading counts. A dot product above 0.99 allows the
    // talker to be about 8 degrees off.
    toPlayer.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), talker->transform()->forward()), 0.99f);

    ui.DialogScreen->OnOptionClick();
    scene.StepSeconds(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(talker->isDialogActive);
    EXPECT_FALSE(talker->dialogCamera->activeSelf());
    EXPECT_FALSE(ui.DialogScreen->IsVisible());
    // The controls come back even though they were hidden before the talk.
    EXPECT_TRUE(ui.ControlsView->IsVisible());
    // After the talk it stays untappable, although SetCanInteract had enabled it before.
    EXPECT_FALSE(talker->CanInteract);
}

}  // namespace
