/*
 * Puts fingers on UI elements and follows the value from the on-screen control through the virtual
 * gamepad or keyboard to the input actions bound to it. A stick turns the drag distance into a
 * tilt from -1 to 1 by dividing by its movement range, and moves its own knob by the clamped
 * offset. Letting go, or being switched off, sets the control back to zero. The fixture supplies
 * the canvas, the fingers and the enabled player actions.
 */
#include <gtest/gtest.h>

#include "PlayerActions.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/UiFixture.h"

using namespace engine;

namespace {
// Adds the player's actions to the UI fixture. They are enabled in the constructor, so they
// already listen when a test builds its first stick.
struct Sticks : UiFixture {
    std::unique_ptr<InputActionAsset> actions = InputActionAsset::FromJson(kPlayerActionsJson);
    // A joystick base with its knob at the centre; the knob moves 50 units at most.
    OnScreenStick* MakeStick(const char* path, glm::vec2 at) {
        auto* base = Element(std::string("Base ") + path, at, {200, 200});
        // The base takes no touches itself; the knob on top of it carries the stick component and
        // has to receive them.
        base->GetComponent<UiImage>()->raycastTarget = false;
        auto* knob = Element("Knob", {0, 0}, {80, 80}, base);
        auto* stick = knob->AddComponent<OnScreenStick>();
        stick->controlPath = path;
        stick->movementRange = 50.f;
        return stick;
    }
    Sticks() { actions->Enable(); }
};
glm::vec2 Read(InputActionAsset& a, const char* name) { return a.FindAction(name)->ReadValue<glm::vec2>(); }
}  // namespace

TEST_F(Sticks, AFingerOnTheStickDrivesTheGamepadAndTheActions) {
    auto* look = MakeStick("<Gamepad>/leftStick", {-400, -150});
    auto* move = MakeStick("<Gamepad>/rightStick", {400, -150});
    Step();

    FingerDown({-400, -150}, 3);
    FingerMove({-375, -150}, 3);  // 25 of 50 to the right
    EXPECT_FLOAT_EQ(input().gamepad().leftStick().x, 0.5f);
    EXPECT_FLOAT_EQ(Read(*actions, "Rotate").x, 0.5f);
    // "Move" is bound to the right stick and must not react to the left one.
    EXPECT_EQ(Read(*actions, "Move"), glm::vec2(0.f));
    EXPECT_EQ(look->GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(25, 0));

    // A second finger on the other stick at the same time.
    FingerDown({400, -150}, 4);
    // The finger travels 150 units, three times the range. The offset is cut to 50, which gives a
    // tilt of 1.
    FingerMove({400, 0}, 4);  // far past the range upwards: full tilt, knob at the rim
    EXPECT_FLOAT_EQ(Read(*actions, "Move").y, 1.f);
    EXPECT_EQ(move->GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(0, 50));
    EXPECT_FLOAT_EQ(Read(*actions, "Rotate").x, 0.5f);

    // Only finger 3 lifts. The left stick returns to zero and its knob to the centre, while finger
    // 4 keeps "Move" at full tilt.
    FingerUp({-375, -150}, 3);
    EXPECT_EQ(input().gamepad().leftStick(), glm::vec2(0.f));
    EXPECT_EQ(look->GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(0.f));
    EXPECT_FLOAT_EQ(Read(*actions, "Move").y, 1.f);

    // The stick disappearing mid-drag lets go of its control.
    move->gameObject()->SetActive(false);
    EXPECT_EQ(Read(*actions, "Move"), glm::vec2(0.f));
}

TEST_F(Sticks, ForwardedDragsWithoutAPressMeasureFromTheRestPosition) {
    auto* stick = MakeStick("<Gamepad>/leftStick", {0, 0});
    Step();
    PointerEventData e;
    e.position = Screen({-30, 40});
    // OnDrag is called without OnPointerDown, so there is no press point to measure from. The
    // offset (-30, 40) has length 50, exactly the range, and gives (-0.6, 0.8).
    stick->OnDrag(e);
    EXPECT_NEAR(input().gamepad().leftStick().x, -0.6f, 1e-5f);
    EXPECT_NEAR(input().gamepad().leftStick().y, 0.8f, 1e-5f);
    stick->OnPointerUp(e);
    EXPECT_EQ(input().gamepad().leftStick(), glm::vec2(0.f));
}

TEST_F(Sticks, OnScreenButtonsPressTheirControl) {
    auto* go = Element("Jump", {0, 0}, {80, 80});
    go->AddComponent<OnScreenButton>()->controlPath = "<Keyboard>/space";
    Step();
    FingerDown({0, 0});
    EXPECT_TRUE(input().keyboard().IsPressed(Key::Space));
    FingerUp({0, 0});
    EXPECT_FALSE(input().keyboard().IsPressed(Key::Space));
}
