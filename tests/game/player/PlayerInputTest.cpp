/*
 * Checks how keyboard, gamepad, touch and mouse input becomes movement and rotation, and when the
 * cursor is locked. Tests set a device's state, step a frame so that the input system picks it up,
 * and then read the result from the player input system, a control path or a UI component.
 * ChangeControllerType decides the source of rotation: drag events that build up a value until it
 * is read, or the gamepad's left stick. The scene is shared by the steps of a test, so pressed
 * keys and fingers are released before it ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Cursor.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/player/ControllerRotationAreaUI.h"
#include "game/player/JoystickControllerUI.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/SettingsScreen.h"
#include "support/PointerDriver.h"
#include "game/player/OnScreenDragArea.h"
#include "game/player/PlayerControllersUI.h"
#include "game/player/PlayerScene.h"

namespace {

using Vantorel::TarvekGame::Input::OnScreenAllowedArea;
using Vantorel::TarvekGame::Input::OnScreenAllowedAreaUtility;
using Vantorel::TarvekGame::Input::OnScreenDragArea;

using ControlStyles = PlayerScene;

TEST_F(ControlStyles, TheInputsAssetHasThePlayerMapWithMoveAndRotate) {
    ASSERT_TRUE(inputs().Inputs);
    EXPECT_EQ(inputs().Inputs->asset()->name(), "Inputs");
    ASSERT_NE(inputs().Inputs->Move(), nullptr);
    ASSERT_NE(inputs().Inputs->Rotate(), nullptr);
    devices().keyboard().SetKey(engine::Key::W, true);
    devices().keyboard().SetKey(engine::Key::D, true);
    Frame();
    // Two keys at once give a direction of length 1, not (1, 1): each axis is 1 / sqrt(2) =
    // 0.7071, so walking diagonally is no faster than walking straight.
    const glm::vec2 move = inputs().GetPlayerMovementInput();
    EXPECT_NEAR(move.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(move.y, 0.7071f, 1e-3f);
    devices().keyboard().SetKey(engine::Key::W, false);
    devices().keyboard().SetKey(engine::Key::D, false);
}

TEST_F(ControlStyles, TheAlternativeStyleReadsDragsHalfWayAndConsumesThem) {
    inputs().ChangeControllerType(true);
    inputs().innerRotationFactor = 2.f;
    // Each drag moves the stored rotation half way to drag * innerRotationFactor * 1.3. The first
    // goes from 0 towards 2.6 and stops at 1.3; the second aims at 5.2 and ends at 1.3 + 3.9 * 0.5
    // = 3.25.
    ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.Invoke({1.f, 0.f});
    EXPECT_FLOAT_EQ(inputs().customPlayerRotation.x, 0.5f * 1.f * 2.f * 1.3f);
    ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.Invoke({2.f, 0.f});
    EXPECT_FLOAT_EQ(inputs().customPlayerRotation.x, 1.3f + (2.f * 2.6f - 1.3f) * 0.5f);
    player().inputLocked = true;  // read it here rather than by the body
    // Reading takes the stored drag away, so a second read in the same frame gives zero. Without
    // that, one drag would go on turning the player.
    const glm::vec2 read = inputs().GetPlayerRotationInput();
    EXPECT_GT(read.x, 0.f);
    EXPECT_EQ(inputs().GetPlayerRotationInput(), glm::vec2(0.f));
    EXPECT_FLOAT_EQ(inputs().RotationInputSensitivity(), 240.f);
    // The standard style ignores drags and reads the stick.
    inputs().ChangeControllerType(false);
    devices().gamepad().SetLeftStick({0.f, 0.5f});
    Frame();
    EXPECT_EQ(inputs().GetPlayerRotationInput(), glm::vec2(0.f, 0.5f));
}

TEST_F(ControlStyles, SwitchingTheStyleSwapsTheControlGroupsAtOnce) {
    auto* view = engine::GameObject::Create("Controls");
    auto* standard = engine::GameObject::Create("Two sticks", view->transform());
    auto* alternative = engine::GameObject::Create("Stick and drag", view->transform());
    auto* controls = view->AddComponent<PlayerControllersUI>();
    controls->_standardControllersGroup = standard;
    controls->_alternativeControllersGroup = alternative;
    // No frame is stepped in this test: the groups must already have changed when
    // ChangeControllerType returns.
    inputs().ChangeControllerType(true);
    EXPECT_FALSE(standard->activeSelf());
    EXPECT_TRUE(alternative->activeSelf());
    inputs().ChangeControllerType(false);
    EXPECT_TRUE(standard->activeSelf());
    EXPECT_FALSE(alternative->activeSelf());
    // A player object that is off hides both groups, whichever style is chosen.
    controls->OnPlayerObjectStateChanged(false);
    EXPECT_FALSE(standard->activeSelf());
    EXPECT_FALSE(alternative->activeSelf());
}

TEST_F(ControlStyles, TheAllowedAreasSplitTheScreenAtItsMiddle) {
    const float half = engine::Camera::screenWidth() / 2.f;
    // Both sides leave out the middle itself, so x == half belongs to neither of them and is
    // inside for WholeScreen alone. The cast value 7 matches no area and must allow nothing,
    // rather than fall back to the whole screen.
    struct Case {
        OnScreenAllowedArea area;
        float x;
        bool inside;
    } cases[] = {
        {OnScreenAllowedArea::WholeScreen, half, true},  {OnScreenAllowedArea::LeftSide, half - 1, true},
        {OnScreenAllowedArea::LeftSide, half, false},    {OnScreenAllowedArea::RightSide, half, false},
        {OnScreenAllowedArea::RightSide, half + 1, true}, {static_cast<OnScreenAllowedArea>(7), 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnScreenAllowedAreaUtility::IsScreenPointInAllowedArea(c.area, {c.x, 100}), c.inside) << c.x;
}

TEST_F(ControlStyles, TheDragAreaFollowsOneFingerAndRestsAtZero) {
    auto* g = engine::GameObject::Create("Drag area");
    auto* area = g->AddComponent<OnScreenDragArea>();
    area->_controlPath = "<Gamepad>/testDrag";
    area->_startDragAllowedArea = OnScreenAllowedArea::RightSide;
    area->_inputScale = {0.1f, 0.1f};
    // The path, area and scale are set after the component was added, so it is switched off and on
    // to go through enabling once more with these values in place.
    g->SetActive(false);
    g->SetActive(true);
    Frame();
    auto& touch = devices().touchscreen();
    const float right = engine::Camera::screenWidth() * 0.75f;
    touch.Down(1, {right, 300});
    Frame();
    touch.Move(1, {right + 20, 310});
    Frame();
    // The control reads the finger's movement in this frame times the scale: (20, 10) * 0.1 = (2,
    // 1). It is a step, not a position, so it drops to zero once the finger rests.
    EXPECT_EQ(devices().ReadControl("<Gamepad>/testDrag"), glm::vec2(2.f, 1.f));
    touch.Down(2, {right + 100, 200});  // a second finger is ignored
    Frame();
    // This finger moves 200 px, which would read as 20 if the area followed it.
    touch.Move(2, {right + 300, 200});
    Frame();
    EXPECT_EQ(devices().ReadControl("<Gamepad>/testDrag"), glm::vec2(0.f));  // a motionless frame of the first
    touch.Up(2);
    Frame();
    // Lifting the ignored finger must not end the first one's drag; -1 stands for no finger and
    // appears once finger 1 is up.
    EXPECT_EQ(area->_currentFinger, 1);
    touch.Up(1);
    Frame();
    EXPECT_EQ(area->_currentFinger, -1);
    touch.Down(3, {10, 300});  // the left side may not start a drag here
    Frame();
    EXPECT_EQ(area->_currentFinger, -1);
    touch.Up(3);
    Frame();
}

}  // namespace

namespace {

TEST_F(ControlStyles, TheMoveJoystickJumpsUnderTheFingerAndWalksThePlayer) {
    auto joysticks = scene.ui().ControlsView->gameObject()->GetComponentsInChildren<JoystickControllerUI>();
    ASSERT_FALSE(joysticks.empty());
    JoystickControllerUI* joystick = joysticks[0];
    auto* knob = joystick->_mainJoystickObject->gameObject()->GetComponent<engine::RectTransform>();
    // The resting place is read before the first touch, because the knob has to leave it during
    // the drag and return to exactly this point on release.
    const glm::vec2 base = knob->anchoredPosition();
    const glm::vec2 p = PointerDriver::PointIn(joystick->gameObject(), {0.3f, 0.6f});
    auto& touch = devices().touchscreen();
    touch.Down(0, p);
    Frame();
    touch.Move(0, p + glm::vec2(20, 0));
    Frame();
    touch.Move(0, p + glm::vec2(80, 0));
    Frame();
    EXPECT_TRUE(joystick->_isDragging);
    EXPECT_FLOAT_EQ(joystick->_mainJoystickObject->alpha, 0.4f);
    EXPECT_NE(knob->anchoredPosition(), base);
    // Dragging to the right has to reach the same movement input that the keys feed, and the
    // release below must bring it back to zero or the player would walk on.
    EXPECT_GT(inputs().GetPlayerMovementInput().x, 0.5f);
    touch.Up(0, p + glm::vec2(80, 0));
    Frame();
    EXPECT_FALSE(joystick->_isDragging);
    EXPECT_FLOAT_EQ(joystick->_mainJoystickObject->alpha, 1.f);
    EXPECT_EQ(knob->anchoredPosition(), base);
    EXPECT_EQ(inputs().GetPlayerMovementInput(), glm::vec2(0.f));
}

}  // namespace

namespace {

TEST_F(ControlStyles, TheWindowHoldsTheMouseOnlyWhileThePlayerWalksAround) {
    Frame();
    EXPECT_TRUE(inputs().WantsMouseCaptured());
    EXPECT_TRUE(engine::Cursor::locked());
    struct Case {
        const char* what;
        std::function<void()> enter, leave;
    } cases[] = {
        {"Left Alt held", [&] { devices().keyboard().SetKey(engine::Key::LeftAlt, true); },
         [&] { devices().keyboard().SetKey(engine::Key::LeftAlt, false); }},
        {"a screen open", [&] { scene.ui().ShowComputerScreen(); }, [&] { scene.ui().ShowInGame(); }},
        {"the hands locked", [&] { hands().inputLocked = true; }, [&] { hands().inputLocked = false; }},
        {"at the till", [&] { hands().ShowAim(false); }, [&] { hands().ShowAim(true); }},
        {"the settings open", [&] { scene.ui().ShowSettings(); }, [&] { scene.ui().SettingsScreen->Hide(); }},
    };
    // The cases run one after another in the same scene, so each leave has to undo its enter
    // completely; otherwise the next case would start with the cursor already free. Leaving gets
    // 30 frames, half a second, before the lock is expected again, while entering must free the
    // cursor within two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter();
        Frame(2);
        EXPECT_FALSE(engine::Cursor::locked());
        c.leave();
        Frame(30);
        EXPECT_TRUE(engine::Cursor::locked());
    }
}

}  // namespace
