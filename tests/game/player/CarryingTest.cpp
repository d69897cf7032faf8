/*
 * Checks what changes on the held object, the player and the action bar when something is grabbed,
 * opened, thrown, dropped or placed. A test aims at an object, runs a frame so the aim can find
 * it, clicks, and then presses Digit4 or Digit5 for the first or second action button. Grabbing a
 * box turns its collider off, makes its body kinematic, moves its parts to the tool layer and
 * widens the player's controller from 0.25 to 0.4; letting go has to undo all of this. Furniture
 * and furniture boxes differ in that they keep their layers.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerScene.h"
#include "game/ui/ActionButton.h"

namespace {

class Carrying : public PlayerScene {
public:
    static constexpr int kTool = 8;

    // A box with two child meshes on their own layers, on the floor-less air ahead.
    FakeBox* MakeBox() {
        FakeBox* box = Place<FakeBox>("Box", Ahead(1.5f));
        auto* lid = engine::GameObject::Create("Lid", box->transform());
        lid->AddComponent<engine::MeshRenderer>();
        // Layer 3 is neither the label's layer nor kTool, so a release that put every part on one
        // common layer would be caught.
        lid->SetLayer(3);
        auto* label = engine::GameObject::Create("Label", box->transform());
        label->AddComponent<engine::MeshRenderer>();
        label->SetLayer(kInteractable);
        box->gameObject()->AddComponent<engine::Rigidbody>();
        return box;
    }
    void Grab(FakeBox* box) {
        LookAt(box->transform()->position());
        // The click acts on what the aim has already found, so a frame must run between turning
        // the view and clicking.
        Frame();
        Click();
    }
    std::vector<ActionType> Buttons() {
        std::vector<ActionType> shown;
        ActionsScreen* bar = scene.ui().ActionsScreen;
        // activeSelf ignores parents: buttons under a hidden container can still report themselves
        // active, so the container is checked first.
        if (!bar->ActionContainer->activeSelf()) return shown;
        for (auto& b : bar->ActionButtons)
            if (b->gameObject()->activeSelf()) shown.push_back(b->CurrentAction->actionType);
        return shown;
    }
    float Radius() { return player()._controller->radius(); }
};

TEST_F(Carrying, ATappedBoxGoesToTheHandWithItsButtonsAndOnTheToolLayer) {
    FakeBox* box = MakeBox();
    int grabbedEvents = 0;
    // Adds 1 only when the event carries this box, so a total of 1 proves both the count and the
    // object.
    hands().OnObjectGrabbed.Subscribe([&](GrabbedObject* g) { grabbedEvents += g == box; });
    Grab(box);
    EXPECT_EQ(hands().GetGrabbedObject(), box);
    EXPECT_EQ(grabbedEvents, 1);
    EXPECT_TRUE(box->grabbed);
    EXPECT_FALSE(box->CanInteract);
    EXPECT_FALSE(box->_objectCollider->IsEnabled());
    EXPECT_TRUE(box->rigid->isKinematic());
    EXPECT_FLOAT_EQ(Radius(), 0.4f);
    EXPECT_EQ(box->transform()->parent(), hands().GrabPosition.Get());
    EXPECT_EQ(Buttons(), (std::vector<ActionType>{ActionType::OPEN, ActionType::THROW}));
    for (const char* part : {"Lid", "Label"}) EXPECT_EQ(box->transform()->Find(part)->gameObject()->layer(), kTool);
    EXPECT_EQ(box->gameObject()->layer(), kTool);

    // 0.35 s is just past the 0.3 s the grab takes; local position zero means the box sits at its
    // new parent, the grab position.
    scene.StepSeconds(0.35f);  // the grab tween has brought it to the hand
    EXPECT_LT(glm::length(box->transform()->localPosition()), 1e-3f);

    // While the hand is full a click on the world does nothing.
    auto* button = Place<FakeButton>("Button", Ahead(2) + glm::vec3(0.8f, 0, 0));
    LookAt(button->transform()->position());
    Frame();
    Click();
    EXPECT_EQ(button->taps, 0);
}

TEST_F(Carrying, OpenAndCloseSwapTheFirstButton) {
    FakeBox* box = MakeBox();
    Grab(box);
    // The open and close actions share the first slot, so the same key toggles the box, while
    // THROW stays second and the box stays in the hand.
    Key(engine::Key::Digit4);
    EXPECT_TRUE(box->opened);
    EXPECT_EQ(Buttons(), (std::vector<ActionType>{ActionType::CLOSE, ActionType::THROW}));
    Key(engine::Key::Digit4);
    EXPECT_FALSE(box->opened);
    EXPECT_EQ(Buttons(), (std::vector<ActionType>{ActionType::OPEN, ActionType::THROW}));
}

TEST_F(Carrying, AThrowLetsGoForwardAndUpAndPutsEveryLayerBackWhereItWas) {
    FakeBox* box = MakeBox();
    LookAt(Ahead(10));
    Grab(box);
    scene.StepSeconds(0.4f);
    LookAt(Ahead(10));  // straight ahead, level
    Frame();
    // Forward (0, 0, 1) plus up (0, 1, 0), not normalised: the length is about 1.41, so a level
    // look throws at 45 degrees upwards.
    EXPECT_LT(glm::distance(hands().GetThrowDirection(), glm::vec3(0, 1, 1)), 1e-4f);
    std::vector<ActionType> done;
    int thrown = 0;
    hands().OnActionDone.Subscribe([&](ActionType t) { done.push_back(t); });
    hands().OnGrabbedThrowed.Subscribe([&](GrabbedObject* g) { thrown += g == box; });
    Key(engine::Key::Digit5);
    EXPECT_EQ(done, std::vector<ActionType>{ActionType::THROW});
    EXPECT_EQ(thrown, 1);
    EXPECT_FALSE(hands().GetGrabbedObject());
    EXPECT_FALSE(box->grabbed);
    EXPECT_TRUE(box->CanInteract);
    EXPECT_TRUE(box->_objectCollider->IsEnabled());
    EXPECT_FALSE(box->rigid->isKinematic());
    EXPECT_FLOAT_EQ(Radius(), 0.25f);
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(box->gameObject()->layer(), kInteractable);
    EXPECT_EQ(box->transform()->Find("Lid")->gameObject()->layer(), 3);
    EXPECT_EQ(box->transform()->Find("Label")->gameObject()->layer(), kInteractable);
    EXPECT_FALSE(player().collid->IsEnabled());  // the body lets the box out for a second
    const glm::vec3 start = box->transform()->position();
    // Runs past the one second for which the player's own collider stays off after a throw.
    scene.StepSeconds(1.1f);
    EXPECT_TRUE(player().collid->IsEnabled());
    EXPECT_GT(box->transform()->position().z, start.z);  // it flew forward

    // And it can be taken again.
    Grab(box);
    EXPECT_EQ(hands().GetGrabbedObject(), box);
}

TEST_F(Carrying, AQuickThrowIsNotPulledBackByTheGrab) {
    FakeBox* box = MakeBox();
    LookAt(Ahead(10));
    Grab(box);
    // The throw comes while the grab tween is still moving the box towards local position zero. It
    // has to end that tween: the box has a new parent by then, and zero would mean that parent's
    // origin.
    Frame(2);  // well within the 0.3 s of the grab
    const glm::vec3 atThrow = box->transform()->position();
    Key(engine::Key::Digit5);
    scene.StepSeconds(0.5f);
    // Left to physics: away from the loose-box container's origin, not dragged towards it.
    EXPECT_GT(glm::length(box->transform()->position()), 2.f);
    EXPECT_GT(box->transform()->position().z, atThrow.z - 0.5f);
}

TEST_F(Carrying, ADropOrAPlacementEmptiesTheHandAndNarrowsTheBody) {
    FakeBox* box = MakeBox();
    FakeBox* other = Place<FakeBox>("Other", Ahead(3));
    Grab(box);
    hands().LeaveGrabbed(other);  // not the held one: nothing
    EXPECT_EQ(hands().GetGrabbedObject(), box);
    int thrown = 0;
    // This event marks the hand being emptied, not just a throw: the drop below raises it once and
    // the placement later makes it two.
    hands().OnGrabbedThrowed.Subscribe([&](GrabbedObject*) { ++thrown; });
    hands().LeaveGrabbed(box);
    EXPECT_FALSE(hands().GetGrabbedObject());
    EXPECT_EQ(thrown, 1);
    EXPECT_FLOAT_EQ(Radius(), 0.25f);
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(box->transform()->Find("Lid")->gameObject()->layer(), 3);

    auto* piece = Place<FakeFurniture>("Gym machine", Ahead(2));
    auto* body = engine::GameObject::Create("Body", piece->transform());
    body->AddComponent<engine::MeshRenderer>();
    body->SetLayer(kInteractable);
    hands().GrabObject(piece, false);
    EXPECT_EQ(body->layer(), kInteractable);  // moved furniture stays focusable once placed
    EXPECT_EQ(Buttons(), std::vector<ActionType>{ActionType::PLACE});
    Key(engine::Key::Digit4);
    EXPECT_EQ(piece->placed, 1);
    EXPECT_FALSE(hands().GetGrabbedObject());
    EXPECT_EQ(thrown, 2);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(Carrying, HoldingABoxWhileLookingAroundDoesNotRewriteTheButtonsEveryFrame) {
    FakeBox* box = MakeBox();
    Grab(box);
    // Capturing starts after the grab, so the messages the grab itself logs are not counted; the
    // 60 frames below may add one at most.
    engine::LogCapture log;
    ActionButton* first = scene.ui().ActionsScreen->ActionButtons[0];
    LookAt(Eye() + glm::vec3(0, 0, -5));
    Frame(30);
    auto* button = Place<FakeButton>("Button", Ahead(2));
    button->CanInteract = false;  // hit but not focusable with a full hand
    LookAt(button->transform()->position());
    Frame(30);
    EXPECT_LE(log.Count("Showing action info"), 1);
    EXPECT_EQ(first->localizedAction.StringChanged.Count(), 1);
    EXPECT_EQ(Buttons(), (std::vector<ActionType>{ActionType::OPEN, ActionType::THROW}));
}

// A furniture box: opening it hands the hand over to the piece it carries.
class FakeFurnitureBox : public FakeBox {
    ENGINE_COMPONENT(FakeFurnitureBox)
public:
    // Must be set before the box is opened, since Open puts this piece straight into the hand.
    engine::Ref<FakeFurniture> piece;
    bool IsCardboxFurniture() const override { return true; }
    // Changes the held object while the OPEN action is still being carried out: the hand is
    // emptied first, then takes the piece. Whatever runs after Open must look up the held object
    // again, or the bar would show the buttons of the box.
    void Open() override {
        opened = true;
        InteractionSystem::Instance->ResetGrabbed();
        InteractionSystem::Instance->GrabObject(piece.Get(), false);
    }
};

TEST_F(Carrying, OpeningAFurnitureBoxShowsThePiecesButtonsNotTheBoxs) {
    auto* box = Place<FakeFurnitureBox>("Furniture box", Ahead(1.5f));
    box->piece = Place<FakeFurniture>("Piece", Ahead(3));
    LookAt(box->transform()->position());
    Frame();
    Click();
    EXPECT_EQ(box->gameObject()->layer(), kInteractable);  // furniture boxes keep their layers
    Key(engine::Key::Digit4);  // OPEN
    EXPECT_EQ(hands().GetGrabbedObject(), box->piece.Get());
    EXPECT_EQ(Buttons(), std::vector<ActionType>{ActionType::PLACE});
    hands().LeaveGrabbed(box);  // the box is no longer the held object: nothing
    EXPECT_EQ(hands().GetGrabbedObject(), box->piece.Get());
}

TEST_F(Carrying, AnEmptyHandPressingAStaleButtonOnlyRaisesTheEvent) {
    int done = 0;
    hands().OnActionDone.Subscribe([&](ActionType) { ++done; });
    // Nothing is held, so there is no object to act on; the event still goes out once and the hand
    // stays empty.
    hands().PerformAction(ActionType::THROW);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(hands().GetGrabbedObject());
}

TEST_F(Carrying, AGrabPointOffTheOriginSitsInTheHand) {
    FakeBox* box = MakeBox();
    auto* point = engine::GameObject::Create("Grab point", box->transform());
    point->transform()->SetLocalPosition({0, 0.1f, -0.2f});
    box->GrabedPosition = point->transform();
    // The shift is the grab point's local position negated, (0, 0.1, -0.2) to (0, -0.1, 0.2),
    // which brings that point, not the box's origin, to the hand.
    EXPECT_LT(glm::distance(box->GetGrabShift(), glm::vec3(0, -0.1f, 0.2f)), 1e-5f);
    // A box that is its own grab point needs no shift. It stands 1.5 ahead, so negating its own
    // position would not give zero.
    box->GrabedPosition = box->transform();
    EXPECT_EQ(box->GetGrabShift(), glm::vec3(0.f));
}

}  // namespace
