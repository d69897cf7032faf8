/*
 * Loads input actions from JSON, changes simulated devices and checks what the actions then read.
 * The fixture tests use the player's action asset, and the later ones parse small inline texts to
 * cover errors, action types and kept values. An action is found through its asset, reads only
 * while enabled, and takes its value from the devices of the current InputSystem, so each test
 * creates that system before it enables the asset. Device writes show in the next read; the tests
 * of taps and pointers also call Latch to begin a new frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "PlayerActions.h"

using namespace engine;

namespace {
// Members are initialized in the order written: the devices exist before the asset is parsed, and
// the asset before the two actions are looked up in it. The action pointers are borrowed from the
// asset, so they must not be used after it is gone.
struct PlayerInput : ::testing::Test {
    InputSystem input;
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromJson(kPlayerActionsJson);
    InputAction* move = asset->FindAction("Player/Move");
    InputAction* rotate = asset->FindAction("Rotate");
    // The lookups are checked here, before each test body, so a missing action fails the setup
    // instead of crashing the test on a null pointer.
    void SetUp() override {
        ASSERT_NE(move, nullptr);
        ASSERT_NE(rotate, nullptr);
        asset->Enable();
    }
};

// Compares each component within 0.0001, which leaves room for the rounding in diagonal
// directions.
void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
}  // namespace

TEST_F(PlayerInput, ReadsTheAuthoredStructure) {
    ASSERT_EQ(asset->actionMaps().size(), 1u);
    EXPECT_EQ(asset->name(), "Inputs");
    EXPECT_EQ(move->type(), InputActionType::PassThrough);
    EXPECT_EQ(move->expectedControlType(), "Vector2");
    EXPECT_EQ(move->id(), "5b7a0c1e-0000-4000-8000-000000000002");
    // A lookup takes an id as well as a name, and both must lead to the same action object.
    EXPECT_EQ(asset->FindActionMap("Player")->FindAction("5b7a0c1e-0000-4000-8000-000000000003"), rotate);
    EXPECT_EQ(move->bindings().size(), 6u);
    EXPECT_EQ(asset->FindAction("Player/Jump"), nullptr);
    EXPECT_EQ(asset->FindAction("Other/Move"), nullptr);
}

TEST_F(PlayerInput, WasdCompositeGivesDirections) {
    struct Case {
        std::vector<Key> keys;
        glm::vec2 expected;
    };
    // Two keys at right angles would give (1, 1), of length 1.414; scaled to length 1, each
    // component is 0.7071. Opposite keys cancel first, so W, A and D together give (0, 1) at full
    // length.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::S, Key::A}, {-d, -d}},
        {{Key::W, Key::S}, {0, 0}},
        {{Key::W, Key::A, Key::D}, {0, 1}},
    };
    for (const auto& c : cases) {
        // Keys stay down until released, so each case starts from a cleared keyboard; otherwise W
        // from one case would cancel S in the next.
        input.keyboard().Reset();
        for (Key k : c.keys) input.keyboard().Press(k);
        SCOPED_TRACE(::testing::Message() << "keys " << c.keys.size() << " expected " << c.expected.x << "," << c.expected.y);
        ExpectVec(move->ReadValue<glm::vec2>(), c.expected);
    }
}

TEST_F(PlayerInput, SticksDriveMoveAndRotateOnTheirOwnSticks) {
    input.gamepad().SetRightStick({0.3f, -0.8f});
    ExpectVec(move->ReadValue<glm::vec2>(), {0.3f, -0.8f});
    ExpectVec(rotate->ReadValue<glm::vec2>(), {0, 0});
    input.gamepad().SetLeftStick({-1.f, 0.5f});
    ExpectVec(rotate->ReadValue<glm::vec2>(), {-1.f, 0.5f});
    ExpectVec(move->ReadValue<glm::vec2>(), {0.3f, -0.8f});
}

TEST_F(PlayerInput, PassThroughFollowsTheControlThatChangedLast) {
    input.gamepad().SetRightStick({0.5f, 0.f});
    input.keyboard().Press(Key::W);
    ExpectVec(move->ReadValue<glm::vec2>(), {0, 1});
    input.gamepad().SetRightStick({0.6f, 0.f});
    ExpectVec(move->ReadValue<glm::vec2>(), {0.6f, 0});
    // Letting go of a key is a change too. The keyboard becomes the latest source and gives zero,
    // even though the stick is still held at 0.6.
    input.keyboard().Release(Key::W);
    ExpectVec(move->ReadValue<glm::vec2>(), {0, 0});
}

TEST_F(PlayerInput, DisabledActionsReadZeroUntilEnabledAgain) {
    input.gamepad().SetRightStick({1.f, 0.f});
    asset->Disable();
    ExpectVec(move->ReadValue<glm::vec2>(), {0, 0});
    EXPECT_FALSE(move->enabled());
    // Enabling the map enables the actions in it. The stick has not moved since before the
    // disable, so the action must pick up its present position without waiting for a new change.
    asset->FindActionMap("Player")->Enable();
    ExpectVec(move->ReadValue<glm::vec2>(), {1, 0});
    move->Disable();
    ExpectVec(move->ReadValue<glm::vec2>(), {0, 0});
    // Only move was switched off; rotate reads zero here because the left stick was never pushed.
    ExpectVec(rotate->ReadValue<glm::vec2>(), {0, 0});
}

TEST_F(PlayerInput, ActionsFollowANewInputSystem) {
    input.gamepad().SetRightStick({1.f, 0.f});
    ExpectVec(move->ReadValue<glm::vec2>(), {1, 0});
    {
        // The asset was loaded and enabled under the first system, yet its actions must read the
        // newest one, without keeping the value 1 from the old stick.
        InputSystem other;  // a new world's devices start at rest
        ExpectVec(move->ReadValue<glm::vec2>(), {0, 0});
        other.gamepad().SetRightStick({0.f, 1.f});
        ExpectVec(move->ReadValue<glm::vec2>(), {0, 1});
    }
}

TEST(InputActionAssetErrors, MalformedJsonLogsOneLineAndGivesAnEmptyAsset) {
    const char* texts[] = {"{ \"maps\": [ ", "[1,2,3]", "", "{\"name\": \"x\"}"};
    for (const char* text : texts) {
        // A fresh capture for each text keeps the count of one line from including earlier
        // failures.
        LogCapture cap;
        InputSystem input;
        auto asset = InputActionAsset::FromJson(text, "Inputs.json");
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(cap.Lines().size(), 1u) << text;
        EXPECT_TRUE(cap.Contains("Inputs.json")) << text;
        EXPECT_TRUE(asset->actionMaps().empty());
        EXPECT_EQ(asset->FindAction("Player/Move"), nullptr);
        asset->Enable();  // harmless on an empty asset
    }
}

// Six pieces are bad: an unknown action type, an action without a name, a binding to a missing
// action, an unknown device path, an unknown composite and an unknown part name. The "up" part
// falls with its composite and adds no seventh warning.
TEST(InputActionAssetErrors, BadPiecesAreLeftOutWithOneWarningEach) {
    const char* text = R"({"maps": [{"name": "Player", "actions": [
        {"name": "Move", "type": "PassThrough"},
        {"name": "Fly", "type": "Teleport"},
        {"type": "Value"}],
      "bindings": [
        {"path": "<Gamepad>/rightStick", "action": "Move"},
        {"path": "<Gamepad>/leftStick", "action": "Jump"},
        {"path": "<Joystick>/stick", "action": "Move"},
        {"name": "arrows", "path": "3DVector", "action": "Move", "isComposite": true},
        {"name": "up", "path": "<Keyboard>/upArrow", "action": "Move", "isPartOfComposite": true},
        {"name": "wasd", "path": "2DVector", "action": "Move", "isComposite": true},
        {"name": "forward", "path": "<Keyboard>/w", "action": "Move", "isPartOfComposite": true},
        {"name": "right", "path": "<Keyboard>/d", "action": "Move", "isPartOfComposite": true}
      ]}]})";
    LogCapture cap;
    InputSystem input;
    auto asset = InputActionAsset::FromJson(text, "broken.json");
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 6);
    EXPECT_TRUE(cap.Contains("Teleport"));
    EXPECT_TRUE(cap.Contains("Jump"));
    EXPECT_TRUE(cap.Contains("<Joystick>/stick"));
    EXPECT_TRUE(cap.Contains("3DVector"));
    EXPECT_TRUE(cap.Contains("forward"));
    InputAction* move = asset->FindAction("Move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(asset->FindAction("Fly"), nullptr);
    asset->Enable();
    // The wasd composite survives the loss of its "forward" part, so D still gives (1, 0).
    input.keyboard().Press(Key::D);
    ExpectVec(move->ReadValue<glm::vec2>(), {1, 0});
    input.keyboard().Press(Key::UpArrow);  // part of the rejected composite
    ExpectVec(move->ReadValue<glm::vec2>(), {1, 0});
    input.gamepad().SetRightStick({0.f, -1.f});
    ExpectVec(move->ReadValue<glm::vec2>(), {0, -1});
}

TEST(InputActionTypes, ValueActionsTakeTheLargestSourceAndButtonsReadPressed) {
    const char* text = R"({"maps": [{"name": "M", "actions": [
        {"name": "Look", "type": "Value"}, {"name": "Fire", "type": "Button"}],
      "bindings": [
        {"path": "<Gamepad>/leftStick", "action": "Look"},
        {"path": "<Gamepad>/rightStick", "action": "Look"},
        {"path": "<Keyboard>/space", "action": "Fire"},
        {"path": "<Gamepad>/buttonSouth", "action": "Fire"}]}]})";
    InputSystem input;
    auto asset = InputActionAsset::FromJson(text);
    asset->Enable();
    auto* look = asset->FindAction("Look");
    auto* fire = asset->FindAction("Fire");
    // The right stick has length 0.9 and the left 0.2, so the right one wins although the left was
    // written later. A PassThrough action would follow the left.
    input.gamepad().SetRightStick({0.f, 0.9f});
    input.gamepad().SetLeftStick({0.2f, 0.f});
    ExpectVec(look->ReadValue<glm::vec2>(), {0, 0.9f});
    EXPECT_FALSE(fire->IsPressed());
    input.gamepad().SetButton("buttonSouth", true);
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 1.f);
}

TEST(InputActionTypes, AButtonTappedBetweenTwoFramesReadsAsPressedForOneFrame) {
    const char* text = R"({"maps": [{"name": "M", "actions": [{"name": "Use", "type": "Button"}],
      "bindings": [{"path": "<Keyboard>/4", "action": "Use"}]}]})";
    InputSystem input;
    auto asset = InputActionAsset::FromJson(text);
    asset->Enable();
    auto* use = asset->FindAction("Use");
    ASSERT_NE(use, nullptr);
    input.keyboard().SetKey(Key::Digit4, true);
    input.keyboard().SetKey(Key::Digit4, false);  // down and up before the frame looks
    input.Latch();
    // The key is already up, so the held state is false, while the press itself is remembered for
    // the frame that Latch began.
    EXPECT_FALSE(use->IsPressed());
    EXPECT_TRUE(use->WasPressedThisFrame());
    input.Latch();
    EXPECT_FALSE(use->WasPressedThisFrame()) << "one frame only";
    asset->Disable();
    input.keyboard().SetKey(Key::Digit4, true);
    input.Latch();
    EXPECT_FALSE(use->WasPressedThisFrame()) << "a disabled action reads nothing";
}

// An action keeps its last value while no control changed: each thing the value is read from
// must still show at once (a control written, the pointer moving to another device, the frame
// time of a rate, a binding added, the action switched).
TEST(InputActionTypes, AKeptValueFollowsEverythingItIsReadFrom) {
    const char* text = R"({"maps": [{"name": "M", "actions": [
        {"name": "Aim", "type": "PassThrough"}, {"name": "Look", "type": "Value"}],
      "bindings": [
        {"path": "<Pointer>/position", "action": "Aim"},
        {"path": "<Gamepad>/leftStick", "action": "Look", "processors": "perSecond"}]}]})";
    InputSystem input;
    auto asset = InputActionAsset::FromJson(text);
    asset->Enable();
    auto* aim = asset->FindAction("Aim");
    auto* look = asset->FindAction("Look");
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(look, nullptr);
    // The frame time is static and shared with other tests, so it is saved here and restored at
    // the end.
    const float savedDelta = Time::deltaTime;
    Time::deltaTime = 0.5f;
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec2 aim, look;
    };
    // The rows run in order and build on each other, since devices keep their state between them.
    // The rate divides the stick by the frame time: (1, 2) over 0.5 gives (2, 4), and over 0.25
    // gives (4, 8) with no control touched.
    const Case cases[] = {
        {"at rest", [] {}, {0, 0}, {0, 0}},
        {"the mouse moved",
         [&] {
             input.mouse().SetPosition({10, 20});
             input.Latch();
         },
         {10, 20}, {0, 0}},
        {"read again unchanged", [] {}, {10, 20}, {0, 0}},
        {"a finger touched: the pointer is the touchscreen",
         [&] {
             input.touchscreen().Down(0, {30, 40});
             input.Latch();
         },
         {30, 40}, {0, 0}},
        {"the mouse moved again: the pointer is the mouse",
         [&] {
             input.mouse().SetPosition({50, 60});
             input.Latch();
         },
         {50, 60}, {0, 0}},
        {"a stick pushed, read as a rate", [&] { input.gamepad().SetLeftStick({1, 2}); }, {50, 60}, {2, 4}},
        {"the same push in a shorter frame", [] { Time::deltaTime = 0.25f; }, {50, 60}, {4, 8}},
        {"the action switched off", [&] { look->Disable(); }, {50, 60}, {0, 0}},
        {"and on", [&] { look->Enable(); }, {50, 60}, {4, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Both actions are read after each change, so a row also shows that the action it does not
        // concern keeps its value.
        ExpectVec(aim->ReadValue<glm::vec2>(), c.aim);
        ExpectVec(look->ReadValue<glm::vec2>(), c.look);
    }
    Time::deltaTime = savedDelta;
}
