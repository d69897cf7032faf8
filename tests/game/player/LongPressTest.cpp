/*
 * Drives a button that supports long presses through the simulated mouse and checks when its press
 * fires, ends early, pauses or is cancelled. The fixture puts the button under the aim, Hold keeps
 * the mouse down for a number of frames, and the button's own records tell the outcome: longClicks
 * for a press that ran its full 1.5 s, earlyEnds for one that stopped before. A frame counts as
 * 1/60 s, so a full press takes about 90 of them.
 */
#include <gtest/gtest.h>

#include "game/player/PlayerScene.h"
#include "game/ui/HoldControl.h"
#include "game/ui/ProgressBar.h"
#include "engine/ui/UiImage.h"

namespace {

class LongPress : public PlayerScene {
public:
    FakeButton* button = nullptr;
    LongPress() {
        button = Place<FakeButton>("Machine", Ahead(2));
        button->longClickSupported = true;
        button->startsLongPressOnTap = true;
        LookAt(button->transform()->position());
        Frame();
    }
    // Holds the button for `frames` frames after the press frame, the pointer moved by `drift`.
    void Hold(int frames, glm::vec2 drift = {0, 0}) {
        // The press frame comes before the drift, so the press starts on the button and the
        // pointer moves away afterwards. The mouse is down for frames + 1 steps in all, so checks
        // on the held time need a tolerance.
        MouseDown(ScreenCentre());
        devices().mouse().SetPosition(ScreenCentre() + drift);
        Frame(frames);
    }
};

TEST_F(LongPress, AHoldToTheEndFiresOnceAndTheReleaseDoesNothing) {
    Hold(45);  // 0.75 s
    EXPECT_NEAR(scene.ui().HoldControl->progress->ImageFill->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(scene.ui().HoldControl->IsVisible());
    Frame(50);
    EXPECT_EQ(button->longClicks, 1);
    EXPECT_FALSE(button->checkingLongClick);
    MouseUp();
    EXPECT_EQ(button->longClicks, 1);
    EXPECT_TRUE(button->earlyEnds.empty());
}

TEST_F(LongPress, AReleaseBeforeTheEndReportsHowLongItLasted) {
    Hold(30);
    MouseUp();
    EXPECT_EQ(button->longClicks, 0);
    ASSERT_EQ(button->earlyEnds.size(), 1u);
    EXPECT_NEAR(button->earlyEnds[0], 0.5f, 0.04f);
    EXPECT_FALSE(scene.ui().HoldControl->IsVisible());
}

// A quick click pressed and released within one frame (a fast tap, a slow frame) ends its press:
// the object is not left waiting for a release it already had, and takes the next press.
TEST_F(LongPress, AClickPressedAndReleasedInOneFrameEndsItsPress) {
    devices().mouse().SetPosition(ScreenCentre());
    devices().mouse().Press(engine::MouseButton::Left);
    devices().mouse().Release(engine::MouseButton::Left);
    Frame(3);
    EXPECT_FALSE(button->checkingLongClick);
    EXPECT_TRUE(button->CanBeInteracted(&hands()));
    EXPECT_EQ(button->longClicks, 0);
    EXPECT_TRUE(button->earlyEnds.empty()) << "a press of no length is no tap";

    Hold(30);
    MouseUp();
    ASSERT_EQ(button->earlyEnds.size(), 1u) << "the next press is tracked as usual";
    EXPECT_NEAR(button->earlyEnds[0], 0.5f, 0.04f);
}

TEST_F(LongPress, DriftingExactlyThePressScopeKeepsThePressOnePixelMoreCancelsIt) {
    const float scope = InteractionSystem::PressScope;
    EXPECT_FLOAT_EQ(scope, engine::Camera::screenWidth() / 100.f);
    struct Case {
        float drift;
        bool cancelled;
    } cases[] = {{scope, false}, {scope + 1.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drift);
        // A cancelled press reports its early end while the mouse is still down; a kept one does
        // so on release, after the checks. Without this clearing, the first case's entry would be
        // counted in the second.
        button->earlyEnds.clear();
        Hold(10, {c.drift, 0});
        EXPECT_EQ(button->checkingLongClick, !c.cancelled);
        EXPECT_EQ(button->earlyEnds.size(), c.cancelled ? 1u : 0u);
        MouseUp();
        Frame(2);
    }
}

TEST_F(LongPress, AMouseUpObjectActsOnlyWhenReleasedBeforeTheEnd) {
    button->startsLongPressOnTap = false;
    button->interactionOnMouseUp = true;
    int done = 0;
    button->OnInteractionDone.Subscribe([&] { ++done; });
    Hold(20);
    // The tap is held back until the release, so it stays at 0 through the hold and becomes 1 on
    // MouseUp.
    EXPECT_EQ(button->taps, 0);
    MouseUp();
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(done, 1);

    Frame(2);
    Hold(100);  // past longClickTime: the long press fired, the release does nothing
    EXPECT_EQ(button->longClicks, 1);
    MouseUp();
    EXPECT_EQ(button->taps, 1);
}

TEST_F(LongPress, APressGoesOnWhenItsObjectIsSwitchedOffAndOnAgain) {
    Hold(30);  // 0.5 s of the 1.5 s
    button->gameObject()->SetActive(false);
    // Ninety frames are a whole press by themselves, so a press that kept counting would fire
    // here. With the 0.5 s already held, 40 more frames make about 1.17 s, and the next 30 about
    // 1.67 s, which crosses 1.5 s.
    Frame(90);
    EXPECT_EQ(button->longClicks, 0) << "an object switched off does not count the press";
    EXPECT_TRUE(button->checkingLongClick);
    button->gameObject()->SetActive(true);
    Frame(40);
    EXPECT_EQ(button->longClicks, 0);
    Frame(30);
    EXPECT_EQ(button->longClicks, 1) << "the press fires after its remaining second";
    EXPECT_FALSE(button->checkingLongClick);
    MouseUp();
}

TEST_F(LongPress, WhileAPressIsTrackedTheAimDoesNotRefocusTheObject) {
    MouseDown(ScreenCentre());
    EXPECT_TRUE(button->checkingLongClick);
    EXPECT_FALSE(button->CanBeInteracted(&hands()));
    MouseUp();
}

}  // namespace
