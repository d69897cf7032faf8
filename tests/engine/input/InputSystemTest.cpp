/*
 * Drives InputSystem directly, without a World: the tests write to the keyboard, mouse,
 * touchscreen and gamepad, call LatchFrame with a frame number, then read what that frame shows.
 * Edges such as pressed, released, scroll and mouse delta belong to one latched frame, while held
 * state carries over. The same devices are also reached through the primary pointer, the finger
 * events and control paths written as text. Frame numbers must change between latches, because
 * latching the same number again has no effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"

using namespace engine;

TEST(Keyboard, KeyDownThisFrameLastsOneFrame) {
    InputSystem input;
    auto& kb = input.keyboard();
    kb.Press(Key::Digit2);
    EXPECT_FALSE(kb.WasPressedThisFrame(Key::Digit2));  // not before the frame starts
    input.LatchFrame(1);
    EXPECT_TRUE(kb.WasPressedThisFrame(Key::Digit2));
    EXPECT_TRUE(kb.IsPressed(Key::Digit2));
    input.LatchFrame(1);  // a second latch in the same frame changes nothing
    EXPECT_TRUE(kb.WasPressedThisFrame(Key::Digit2));
    input.LatchFrame(2);
    EXPECT_FALSE(kb.WasPressedThisFrame(Key::Digit2));
    EXPECT_TRUE(kb.IsPressed(Key::Digit2));
    kb.Release(Key::Digit2);
    input.LatchFrame(3);
    EXPECT_TRUE(kb.WasReleasedThisFrame(Key::Digit2));
    EXPECT_FALSE(kb.IsPressed(Key::Digit2));
}

TEST(Keyboard, ATapBetweenTwoFramesIsNotLost) {
    InputSystem input;
    // Both writes arrive before the latch, so the held state ends where it began. The edges have
    // to be kept apart from it, or the tap would leave no trace.
    input.keyboard().Press(Key::Digit1);
    input.keyboard().Release(Key::Digit1);
    input.LatchFrame(1);
    EXPECT_TRUE(input.keyboard().WasPressedThisFrame(Key::Digit1));
    EXPECT_TRUE(input.keyboard().WasReleasedThisFrame(Key::Digit1));
    EXPECT_FALSE(input.keyboard().IsPressed(Key::Digit1));
}

TEST(KeyNames, RoundTripAndAliases) {
    // Walks the enum by value, so Key must stay contiguous from 0 up to Count, and each new key
    // needs a name that maps back to it.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyNames::FromName(KeyNames::Name(k)), k) << KeyNames::Name(k);
    }
    EXPECT_EQ(KeyNames::FromName("W"), Key::W);
    EXPECT_EQ(KeyNames::FromName("digit3"), Key::Digit3);
    EXPECT_EQ(KeyNames::FromName("leftshift"), Key::LeftShift);
    // An unknown name gives an empty optional instead of some default key.
    EXPECT_FALSE(KeyNames::FromName("hyper").has_value());
}

TEST(PrimaryPointer, MouseAndFirstFingerDriveIt) {
    InputSystem input;
    input.mouse().SetPosition({100, 200});
    input.mouse().Press(MouseButton::Left);
    input.LatchFrame(1);
    EXPECT_TRUE(input.primaryPointerDown());
    EXPECT_TRUE(input.primaryPointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 200));
    input.mouse().SetPosition({110, 200});
    input.LatchFrame(2);
    EXPECT_FALSE(input.primaryPointerDown());
    EXPECT_TRUE(input.primaryPointerHeld());
    // The delta is measured between latched frames: x went from 100 to 110 and y stayed, which
    // gives (10, 0).
    EXPECT_EQ(input.mouse().delta(), glm::vec2(10, 0));
    input.mouse().Release(MouseButton::Left);
    input.LatchFrame(3);
    EXPECT_TRUE(input.primaryPointerUp());
    EXPECT_FALSE(input.primaryPointerHeld());

    auto& ts = input.touchscreen();
    ts.Down(4, {10, 10});
    ts.Down(7, {500, 10});  // a second finger does not take over the pointer
    // The frame number goes on from the mouse part of the test. Reusing 3 would make this latch do
    // nothing, and the touches would not show.
    input.LatchFrame(4);
    EXPECT_TRUE(input.primaryPointerDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 10));
    // Finger 7 moves and lifts while finger 4 stays down. Neither may reach the pointer: it
    // remains held at (10, 10), and primaryTouch still reads finger 4.
    ts.Move(7, {520, 10});
    ts.Up(7);
    input.LatchFrame(5);
    EXPECT_FALSE(input.primaryPointerUp());
    EXPECT_TRUE(input.primaryPointerHeld());
    EXPECT_EQ(input.ReadControl("<Touchscreen>/primaryTouch/position"), glm::vec2(10, 10));
    // The lift carries its own position, and that is where the pointer is in the frame of its
    // release, not the last place it was held at.
    ts.Up(4, {12, 14});
    input.LatchFrame(6);
    EXPECT_TRUE(input.primaryPointerUp());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(12, 14));
}

TEST(FingerEvents, RaisedInOrderOnlyWhileSwitchedOn) {
    InputSystem input;
    std::vector<std::string> seen;
    input.onFingerDown.Subscribe([&](const Finger& f) { seen.push_back("down" + std::to_string(f.index)); });
    input.onFingerMove.Subscribe([&](const Finger& f) { seen.push_back("move" + std::to_string(f.index)); });
    input.onFingerUp.Subscribe([&](const Finger& f) { seen.push_back("up" + std::to_string(f.index)); });

    input.touchscreen().Down(0, {1, 1});
    // Finger 0 goes down while the events are off. That press is not replayed later, but the
    // finger is tracked all the same, as its move and lift are reported further on.
    input.LatchFrame(1);
    EXPECT_TRUE(seen.empty());

    // Switching on is counted: two enables need two disables before the events stop.
    input.EnableFingerEvents();
    input.EnableFingerEvents();
    input.touchscreen().Down(1, {5, 5});
    input.touchscreen().Move(1, {6, 5});
    input.touchscreen().Move(0, {2, 1});
    input.touchscreen().Up(1, {6, 5});
    // The events come out during the latch, in the order the touches were written across both
    // fingers, not grouped by finger or by kind.
    input.LatchFrame(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down1", "move1", "move0", "up1"}));

    input.DisableFingerEvents();  // one user still wants them
    input.touchscreen().Up(0);
    input.LatchFrame(3);
    EXPECT_EQ(seen.back(), "up0");
    input.DisableFingerEvents();
    input.touchscreen().Down(2, {1, 1});
    input.LatchFrame(4);
    // Five entries: the four from frame 2 and "up0" from frame 3. The press of finger 2 came after
    // the last disable and adds nothing.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(ControlPaths, OnScreenControlsWriteAnyDeviceControl) {
    LogCapture cap;
    InputSystem input;
    EXPECT_TRUE(input.WriteControl("<Gamepad>/leftStick", {0.5f, 0.5f}));
    EXPECT_EQ(input.gamepad().leftStick(), glm::vec2(0.5f, 0.5f));
    // A key takes its state from the x part of the value, so (1, 0) presses it.
    EXPECT_TRUE(input.WriteControl("<Keyboard>/space", {1.f, 0.f}));
    EXPECT_TRUE(input.keyboard().IsPressed(Key::Space));
    // Each path is written twice and must fail both times, yet it warns only the first time. An
    // on-screen control with a wrong path writes again and again and would otherwise flood the
    // log.
    for (const char* bad : {"Gamepad/leftStick", "<Gamepad>", "<Gamepad>/", "<Wheel>/x", ""}) {
        EXPECT_FALSE(input.WriteControl(bad, {1.f, 0.f})) << bad;
        EXPECT_FALSE(input.WriteControl(bad, {1.f, 0.f})) << bad;
    }
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 5);  // once per bad path
}

// The devices keep the controls they read every frame once found: a control that appears after
// it was first read (a pad reporting its d-pad late, the first mouse move) is still seen.
TEST(DeviceReads, ControlsThatAppearAfterAFirstReadAreSeen) {
    InputSystem input;
    Gamepad& pad = input.gamepad();
    Mouse& mouse = input.mouse();
    // These reads come before any write on purpose: they make the devices look for controls that
    // are not there yet. A lookup that remembered "not found" would fail the checks after the
    // latch.
    EXPECT_EQ(pad.leftStick(), glm::vec2(0.f));
    EXPECT_EQ(pad.dpad(), glm::vec2(0.f));
    // The button is null until the pad has reported it, so callers have to check before using it.
    EXPECT_EQ(pad.buttonSouth(), nullptr);
    EXPECT_EQ(mouse.position(), glm::vec2(0.f));
    EXPECT_FALSE(mouse.IsPressed(MouseButton::Right));

    // A button write to the d-pad reads back as the vector (1, 0): true becomes 1 in x.
    pad.SetButton("dpad", true);
    pad.SetLeftStick({0.f, -1.f});
    pad.SetButton("buttonSouth", true);
    mouse.SetPosition({40.f, 30.f});
    mouse.Press(MouseButton::Right);
    mouse.Scroll({0.f, 2.f});
    input.LatchFrame(1);
    EXPECT_EQ(pad.dpad(), glm::vec2(1.f, 0.f));
    EXPECT_EQ(pad.leftStick(), glm::vec2(0.f, -1.f));
    ASSERT_NE(pad.buttonSouth(), nullptr);
    EXPECT_TRUE(pad.buttonSouth()->wasPressedThisFrame());
    EXPECT_EQ(mouse.position(), glm::vec2(40.f, 30.f));
    EXPECT_TRUE(mouse.WasPressedThisFrame(MouseButton::Right));
    EXPECT_EQ(mouse.scroll(), glm::vec2(0.f, 2.f));

    // The next frames: a scroll lasts one frame, a press is no longer new, later writes show.
    input.LatchFrame(2);
    EXPECT_EQ(mouse.scroll(), glm::vec2(0.f));
    EXPECT_FALSE(mouse.WasPressedThisFrame(MouseButton::Right));
    EXPECT_FALSE(pad.buttonSouth()->wasPressedThisFrame());
    mouse.SetPosition({41.f, 30.f});
    mouse.Release(MouseButton::Right);
    pad.SetLeftStick({0.5f, 0.f});
    input.LatchFrame(3);
    EXPECT_EQ(mouse.position(), glm::vec2(41.f, 30.f));
    EXPECT_EQ(mouse.delta(), glm::vec2(1.f, 0.f));
    EXPECT_TRUE(mouse.WasReleasedThisFrame(MouseButton::Right));
    EXPECT_EQ(pad.leftStick(), glm::vec2(0.5f, 0.f));
}
