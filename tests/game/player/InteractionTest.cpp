/*
 * Checks how the player's aim picks one object to interact with and what the outline, the message
 * line and the mouse then do. Tests place fakes along the line of sight, aim, and run a frame,
 * after which toInteract holds the focus; a click goes to that object. An object can be focused
 * without being ready, and then a click does nothing. While a checkout is set the crosshair and
 * the focus are off, and taps reach objects marked canInteractWithoutAim directly. Physics takes
 * in moved or changed colliders in its fixed step, so some checks wait two frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/core/LocalizationManager.h"
#include "game/player/PlayerScene.h"

namespace {

// A till that registers itself as the current checkout when tapped. Leave resets just the till's
// own flag and counts the call; clearing the checkout in the interaction system is up to the code
// that performs the leave action, which the till test checks.
class FakeTill : public Interactable {
    ENGINE_COMPONENT(FakeTill)
public:
    bool playerAtTill = false;
    int left = 0;
    void OnInteractionAction(InteractionSystem* s) override {
        // Set before the till is registered, so that a PlayerInCheckout query made during that
        // call already gets true.
        playerAtTill = true;
        s->SetCurrentCheckout(this);
    }
    bool PlayerInCheckout() const override { return playerAtTill; }
    void Leave() override {
        playerAtTill = false;
        ++left;
    }
};

class FakeTank : public Interactable {
    ENGINE_COMPONENT(FakeTank)
public:
    void OnInteractionAction(InteractionSystem*) override {}
    bool GetFillInfo(std::string& name, float& fill, float& capacity) const override {
        name = "Diesel";
        // The fraction is chosen to tell cutting off from rounding: the message must read 1234,
        // where rounding would give 1235.
        fill = 1234.7f;
        capacity = 5000.f;
        return true;
    }
};

class FakeMachine : public FakeButton {
    ENGINE_COMPONENT(FakeMachine)
public:
    bool IsGymMachine() const override { return true; }
};

using Interaction = PlayerScene;

// Expected texts come from the same lookup the game uses, so the checks do not depend on the
// wording or the language.
std::string Label(const char* key) { return LocalizationManager::GetLocalizedString(key); }

TEST_F(Interaction, AimingAtAnObjectOutlinesItAndWritesItsActionUnderTheCrosshair) {
    auto* button = Place<FakeButton>("Button", Ahead(2));
    LookAt(button->transform()->position());
    Frame();
    EXPECT_EQ(hands().toInteract.Get(), button);
    EXPECT_TRUE(button->ReadyForInteraction);
    ASSERT_TRUE(button->outline);
    EXPECT_TRUE(button->outline->IsEnabled());
    EXPECT_EQ(button->outline->color(), engine::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(button->outline->width(), 5.f);
    EXPECT_TRUE(scene.ui().BottomMessageScreen->MainLineShown());
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), Label("ACTION_PICK_UP"));

    LookAt(Eye() + glm::vec3(0, 0, -5));  // behind the player: nothing
    Frame();
    EXPECT_FALSE(hands().toInteract);
    // The outline component stays on the object and is merely switched off, ready for the next
    // focus.
    EXPECT_FALSE(button->outline->IsEnabled());
    EXPECT_FALSE(scene.ui().BottomMessageScreen->MainLineShown());
}

TEST_F(Interaction, OnlyAnObstacleOnTheDefaultLayerBetweenHidesTheObject) {
    // The button stands at 2 m. A wall on layer 0 at 1 m hides it, the same wall on layer 5 does
    // not, and at 3 m it is behind the button and has no effect.
    struct Case {
        const char* what;
        int obstacleLayer;
        float obstacleDistance;
        bool focused;
    } cases[] = {
        {"default layer between", 0, 1.f, false},
        {"other layer between", 5, 1.f, true},
        {"default layer behind", 0, 3.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = Place<FakeButton>("Button", Ahead(2));
        auto* wall = engine::GameObject::Create("Obstacle");
        wall->transform()->SetPosition(Ahead(c.obstacleDistance));
        wall->SetLayer(c.obstacleLayer);
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.05f});
        Frame();
        LookAt(button->transform()->position());
        Frame();
        EXPECT_EQ(hands().toInteract.Get() == button, c.focused);
        engine::Destroy(button->gameObject());
        engine::Destroy(wall);
        // Gives the destroyed objects time to go before the next case puts its own in the same
        // places.
        Frame(2);
    }
}

TEST_F(Interaction, FocusMovesFromOneObjectToTheNextInTheSameFrame) {
    auto* a = Place<FakeButton>("A", Ahead(2) + glm::vec3(-0.5f, 0, 0));
    auto* b = Place<FakeButton>("B", Ahead(2) + glm::vec3(0.5f, 0, 0));
    LookAt(a->transform()->position());
    Frame();
    ASSERT_EQ(hands().toInteract.Get(), a);
    LookAt(b->transform()->position());
    Frame();
    EXPECT_EQ(hands().toInteract.Get(), b);
    // The old focus has to lose its outline and its readiness in the very frame in which the new
    // one gains them, or two objects would look selected.
    EXPECT_FALSE(a->outline->IsEnabled());
    EXPECT_FALSE(a->ReadyForInteraction);
    EXPECT_TRUE(b->outline->IsEnabled());
    LookAt(a->transform()->position());
    Frame();
    EXPECT_EQ(hands().toInteract.Get(), a);
    EXPECT_TRUE(a->outline->IsEnabled());
}

TEST_F(Interaction, TheFocusFollowsObjectsThatChangeWhileTheAimStaysStill) {
    LookAt(Ahead(2));
    Frame();
    auto* button = Place<FakeButton>("Button", Ahead(2) + glm::vec3(2, 0, 0));
    Frame();
    ASSERT_FALSE(hands().toInteract);
    auto* collider = button->gameObject()->GetComponent<engine::BoxCollider>();
    // The steps build on one another and must run in this order: each one changes the state the
    // previous one left, while the view stays still.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool focused;
    } steps[] = {
        {"moved into the aim", [&] { button->transform()->SetPosition(Ahead(2)); }, true},
        {"its collider switched off", [&] { collider->SetEnabled(false); }, false},
        {"its collider switched on", [&] { collider->SetEnabled(true); }, true},
        {"its collider made small and raised", [&] {
             // Both changes together take it out of the aim: a 0.04 cube centred 1 above the
             // object spans 0.98 to 1.02, far from the ray through the object's position.
             collider->SetSize(glm::vec3(0.04f));
             collider->SetCenter({0, 1, 0});
         },
         false},
        {"its collider as before", [&] {
             collider->SetSize(glm::vec3(0.4f));
             collider->SetCenter({0, 0, 0});
         },
         true},
        {"its object moved to another layer", [&] { button->gameObject()->SetLayer(0); }, false},
        {"its object moved back", [&] { button->gameObject()->SetLayer(kInteractable); }, true},
        {"moved out of the aim", [&] { button->transform()->SetPosition(Ahead(2) + glm::vec3(0, 2, 0)); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frame(2);  // the physics takes changes in its fixed step, which a frame may not have
        EXPECT_EQ(hands().toInteract.Get() == button, step.focused);
        EXPECT_EQ(button->ReadyForInteraction, step.focused);
    }

    // A box falling onto a stand comes to rest in the aim: the focus finds it with the camera still.
    auto* stand = engine::GameObject::Create("Stand");
    // The stand is 0.5 high and centred 0.45 below the eye, so its top is at -0.45 + 0.25 = -0.2.
    // A box 0.4 high resting on it has its centre at eye level, right in the aim.
    stand->transform()->SetPosition(Ahead(2) + glm::vec3(0, -0.45f, 0));
    stand->AddComponent<engine::BoxCollider>()->SetSize({1, 0.5f, 1});
    auto* falling = Place<FakeButton>("Falling box", Ahead(2) + glm::vec3(0, 1.5f, 0));
    falling->gameObject()->AddComponent<engine::Rigidbody>();
    scene.StepSeconds(1.f);
    EXPECT_EQ(hands().toInteract.Get(), falling);
    EXPECT_NEAR(falling->transform()->position().y, Eye().y, 0.05f);

    // Looking on at still objects (the box asleep) casts no ray; destroying the focus drops it.
    scene.StepSeconds(4.f);
    // Read only once the box has settled, because a body still moving could cause new casts and
    // spoil the comparison.
    const long long casts = hands().aimCasts();
    Frame(5);
    EXPECT_EQ(hands().aimCasts(), casts);
    EXPECT_EQ(hands().toInteract.Get(), falling);
    engine::Destroy(falling->gameObject());
    Frame(2);
    EXPECT_FALSE(hands().toInteract);
}

TEST_F(Interaction, AClickOnTheFocusTapsItOnceAndDropsTheFocus) {
    auto* button = Place<FakeButton>("Button", Ahead(2));
    LookAt(button->transform()->position());
    Frame();
    // Pressing alone is enough for a tap; the release comes later and must not add a second one.
    MouseDown(ScreenCentre());
    EXPECT_EQ(button->taps, 1);
    EXPECT_FALSE(hands().toInteract);
    EXPECT_FALSE(button->outline->IsEnabled());
    MouseUp();
    Click();  // the focus came back on the next frame, and a new click taps again
    EXPECT_EQ(button->taps, 2);
}

TEST_F(Interaction, AnObjectThatKeepsItsFocusCanBeTappedAgainWithoutLookingAway) {
    auto* button = Place<FakeButton>("Button", Ahead(2));
    // The focus now survives the tap, so the next click does not depend on the aim finding the
    // object again.
    button->autoLoseFocusOnInteraction = false;
    LookAt(button->transform()->position());
    Frame();
    Click();
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(hands().toInteract.Get(), button);
    Frame();
    Click();
    EXPECT_EQ(button->taps, 2);
}

TEST_F(Interaction, AClickOverTheInterfaceNeverReachesTheWorld) {
    auto* button = Place<FakeButton>("Button", Ahead(2));
    LookAt(button->transform()->position());
    Frame();
    // An image 400 units wide and high under the interface root, covering the crosshair. The
    // button behind stays in the aim, so only the panel can be what stops the click.
    auto* panel = engine::GameObject::Create("Panel", scene.ui().transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({400, 400});
    panel->AddComponent<engine::UiImage>();
    Frame();
    Click();
    EXPECT_EQ(button->taps, 0);
    engine::Destroy(panel);
    Frame();
    Click();
    EXPECT_EQ(button->taps, 1);
}

TEST_F(Interaction, AManagerMessageStaysFiveSecondsWhileTheAimRestsOnNothing) {
    LookAt(Eye() + glm::vec3(0, 0, -5));
    Frame();
    // Starts the hold that keeps an empty aim from clearing the message at once: it is still there
    // after 4.8 s and gone after 5.1 s.
    hands().ResetForNewMessage();
    scene.ui().ShowInteractionInfo("Store message", "", false);
    scene.StepSeconds(4.8f);
    EXPECT_TRUE(scene.ui().BottomMessageScreen->MainLineShown());
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(scene.ui().BottomMessageScreen->MainLineShown());

    // Crossing any interactable ends the hold: the next empty frame hides the message.
    auto* button = Place<FakeButton>("Button", Ahead(2));
    // Even an object that refuses interaction ends the hold. Just two frames pass after the
    // message is shown again, so its disappearance cannot come from the five seconds running out.
    button->CanInteract = false;
    hands().ResetForNewMessage();
    scene.ui().ShowInteractionInfo("Store message", "", false);
    LookAt(button->transform()->position());
    Frame();
    LookAt(Eye() + glm::vec3(0, 0, -5));
    Frame();
    EXPECT_FALSE(scene.ui().BottomMessageScreen->MainLineShown());
}

TEST_F(Interaction, AnObjectOfferingNoActionIsFocusedWithoutOutlineAndClearsTheOldLabel) {
    auto* a = Place<FakeButton>("A", Ahead(2) + glm::vec3(-0.5f, 0, 0));
    auto* busy = Place<FakeButton>("Busy", Ahead(2) + glm::vec3(0.5f, 0, 0));
    busy->noDefaultAction = true;
    LookAt(a->transform()->position());
    Frame();
    // The old label must really be showing here, or the later check that it was cleared would pass
    // without proving anything.
    ASSERT_TRUE(scene.ui().BottomMessageScreen->MainLineShown());
    LookAt(busy->transform()->position());
    Frame();
    EXPECT_EQ(hands().toInteract.Get(), busy);
    EXPECT_FALSE(busy->ReadyForInteraction);
    EXPECT_FALSE(scene.ui().BottomMessageScreen->MainLineShown());
    Click();
    EXPECT_EQ(busy->taps, 0);
}

TEST_F(Interaction, AnObjectWithoutAnOutlineTargetIsStillFocusedAndTappable) {
    engine::LogCapture log;
    auto* button = Place<FakeButton>("Bare", Ahead(2));
    // Removed before the first focus, since the outline is made when the object is focused.
    button->ToOutline.Reset();
    LookAt(button->transform()->position());
    Frame();
    EXPECT_EQ(hands().toInteract.Get(), button);
    EXPECT_TRUE(button->ReadyForInteraction);
    EXPECT_FALSE(button->outline);
    Click();
    EXPECT_EQ(button->taps, 1);
    Frame(3);
    // The object is focused twice, first by the aim and again after the click has dropped it, yet
    // the message is logged once.
    EXPECT_EQ(log.Count("has no object to outline"), 1);
}

TEST_F(Interaction, WithoutOutlineWantedAFocusOnlyMakesTheObjectReady) {
    auto* button = Place<FakeButton>("Plain", Ahead(2));
    button->needOutline = false;
    LookAt(button->transform()->position());
    Frame();
    EXPECT_TRUE(button->ReadyForInteraction);
    // Not even a disabled component is added when no outline is wanted.
    EXPECT_EQ(button->gameObject()->GetComponent<engine::Outline>(), nullptr);
}

TEST_F(Interaction, AnOutlineDestroyedEachTimeComesBackFreshOnEveryFocus) {
    auto* button = Place<FakeButton>("Fresh", Ahead(2));
    button->DestroyOutlineEachTime = true;
    // The second round is the real test: the outline from the first is gone, so a new one must be
    // made and given its colour again. Destruction takes effect late, hence two frames after
    // looking away.
    for (int round = 0; round < 2; ++round) {
        LookAt(button->transform()->position());
        Frame();
        ASSERT_TRUE(button->outline);
        EXPECT_EQ(button->outline->color(), engine::Color(0, 1, 0, 1));
        LookAt(Eye() + glm::vec3(0, 0, -5));
        Frame(2);
        EXPECT_FALSE(button->outline);
        EXPECT_EQ(button->gameObject()->GetComponent<engine::Outline>(), nullptr);
    }
}

TEST_F(Interaction, ATankShowsItsFuelWithWholeNumbers) {
    auto* tank = Place<FakeTank>("Tank", Ahead(2));
    LookAt(tank->transform()->position());
    Frame();
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), "Diesel (1234/5000)");
}

TEST_F(Interaction, AGymMachineOffersItsPriceOnTheSecondHint) {
    auto* machine = Place<FakeMachine>("Machine", Ahead(2));
    int done = 0;
    machine->OnInteractionDone.Subscribe([&] { ++done; });
    LookAt(machine->transform()->position());
    Frame();
    MessageScreen* line = scene.ui().BottomMessageScreen;
    EXPECT_EQ(line->GymMachine.Get(), machine);
    EXPECT_TRUE(line->ExtraInteractionHint->activeSelf());
    EXPECT_EQ(line->ExtraActionName->text(), Label("TAP_TO_CHANGE_PRICE"));
    // Clicking the second hint ends the interaction early with the tiny value 0.0001 and reports
    // it as done once.
    line->OnSecondHintClick();
    EXPECT_EQ(done, 1);
    ASSERT_EQ(machine->earlyEnds.size(), 1u);
    EXPECT_FLOAT_EQ(machine->earlyEnds[0], 0.0001f);
}

TEST_F(Interaction, AtTheTillTheCrosshairHidesAndTapsGoStraightToTheCounter) {
    auto* till = Place<FakeTill>("Till", Ahead(2));
    LookAt(till->transform()->position());
    Frame();
    Click();
    ASSERT_EQ(hands().CurrentCheckout(), till);
    EXPECT_FALSE(hands().aimShowing);
    EXPECT_FALSE(hands().RayPoint->gameObject()->activeSelf());
    EXPECT_FALSE(hands().toInteract);
    EXPECT_TRUE(hands().CanScanProduct(till));

    auto* product = Place<FakeButton>("Product on the counter", Ahead(1.5f) + glm::vec3(0, -0.3f, 0));
    // Lets the tap through although nothing can be focused at the till.
    product->canInteractWithoutAim = true;
    LookAt(product->transform()->position());
    Frame();
    Click();
    EXPECT_EQ(product->taps, 1);
    // The outline may never have been made, so its presence is checked before its state.
    EXPECT_FALSE(product->outline && product->outline->IsEnabled());

    // A payment taken on its first tap refuses the second one while it animates away.
    product->CanInteract = false;
    Click();
    EXPECT_EQ(product->taps, 1);

    // The till's leave action on the HUD, pressed with its number key.
    std::vector<ActionData*> leave{hands().GetAction(ActionType::LEAVE)};
    scene.ui().ShowAvailableActions(&leave);
    Frame();
    // LEAVE is the one action shown, so it has the first button and Digit4. Performing it must
    // undo what entering the till did: checkout cleared, crosshair back, action bar hidden.
    Key(engine::Key::Digit4);
    EXPECT_EQ(till->left, 1);
    EXPECT_FALSE(hands().CurrentCheckout());
    EXPECT_TRUE(hands().aimShowing);
    EXPECT_TRUE(hands().RayPoint->gameObject()->activeSelf());
    EXPECT_FALSE(scene.ui().ActionsScreen->ActionContainer->activeSelf());
}

TEST_F(Interaction, AFurnitureLongPressMovesThePieceOnlyWithAnEmptyHand) {
    auto* piece = Place<FakeFurniture>("Shelf unit", Ahead(2));
    auto* box = Place<FakeBox>("Box", Ahead(1.5f) + glm::vec3(0.6f, 0, 0));
    engine::LogCapture log;
    // Takes the box directly, without aim or click, since only a full hand matters here.
    box->OnInteraction(&hands());
    hands().HandleLongClicked(piece);
    EXPECT_TRUE(log.Contains("Checking grabbed: Box"));
    EXPECT_FALSE(piece->grabbed);
    hands().PerformAction(ActionType::THROW);
    hands().HandleLongClicked(piece);
    EXPECT_TRUE(log.Contains("Checking grabbed ok"));
    EXPECT_TRUE(piece->grabbed);
}

}  // namespace

namespace {

TEST_F(Interaction, ATapAwayFromTheCentreHitsWhatTheDrawnViewShowsThere) {
    // The game widens the virtual cameras' lens on narrow screens; taps must follow it.
    scene.game().SetFov();
    LookAt(Ahead(10));
    Frame(2);
    engine::VirtualCamera* live = engine::VirtualCamera::Live();
    ASSERT_NE(live, nullptr);
    const float fov = live->lens().fieldOfView;
    // The camera must have taken over the live lens, because a tap away from the centre is turned
    // into a ray using this angle. At the exact centre a wrong angle would go unnoticed.
    EXPECT_FLOAT_EQ(hands().PlayerCamera->fieldOfView(), fov);

    auto* till = Place<FakeButton>("Till", Ahead(6) + glm::vec3(0, -3, 0));
    hands().SetCurrentCheckout(till);
    // A counter product drawn three tenths of the way up from the centre at 2 m.
    const float h = static_cast<float>(engine::Camera::screenHeight());
    // At 2 m the view reaches 2 * tan(fov / 2) above its centre, and 0.3 of the full height is 0.6
    // of that half. For 60 degrees this gives 0.69 m, for 80 degrees 1.01 m; a ray using the wrong
    // one of these would pass 0.31 m off and miss a product 0.4 high.
    const float up = 2.f * 0.6f * std::tan(glm::radians(fov / 2.f));
    auto* product = Place<FakeButton>("Product", Eye() + glm::vec3(0, up, 2.f));
    product->canInteractWithoutAim = true;
    Frame();
    // Screen y grows upwards here, so adding 0.3 of the height lands above the centre, where the
    // product is drawn.
    const glm::vec2 drawnAt(engine::Camera::screenWidth() / 2.f, h / 2.f + 0.3f * h);
    MouseDown(drawnAt);
    MouseUp();
    EXPECT_EQ(product->taps, 1);
}

}  // namespace
