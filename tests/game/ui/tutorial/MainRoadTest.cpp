/*
 * Plays a whole first day against the real scene by sending keyboard, mouse and touch input, then
 * starts the game again on the same data folder to check what was saved. Launch owns the world and
 * turns goals such as "walk there" or "tap that" into input spread over many frames, reading the
 * view back after each frame to correct the next movement. The test follows the tutorial step by
 * step, and later parts rely on the state earlier ones left, so the order cannot be changed.
 * LearnMouse() has to run before any walking or aiming.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/Localization.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Screen.h"
#include "game/core/GameManager.h"
#include "game/core/GameTimeManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/player/Interactable.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/CardboxGeneral.h"
#include "game/store/Checkout.h"
#include "game/store/ClientManager.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/PaymentObject.h"
#include "game/store/PriceLabel.h"
#include "game/store/Shelf.h"
#include "game/store/ShopProduct.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/ActionButton.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/TerminalScreen.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/DayEndScreen.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"
#include "game/ui/tutorial/PlayerObjective.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "game/ui/tutorial/FollowingObject.h"
#include "game/player/ActionData.h"
#include "game/store/OpenShop.h"
#include "game/ui/tutorial/TutorialMessageScreen.h"
#include "support/DataDirScope.h"
#include "support/EnvScope.h"
#include "support/PointerDriver.h"
#include "support/RecordingServices.h"

namespace {

// One launch of the program on the headless loop: the default scene, stepped at 60 frames a
// second, played with the keyboard, the mouse and a finger on the touch screen. What the test
// reads of the game is only what a player sees (where things are, which screen is up); what it
// does goes through the input devices.
class Launch {
public:
    static constexpr float kDt = 1.f / 60.f;

    // Localization is reset first because it is shared by the process and would otherwise keep
    // what an earlier launch set up. ASSERT macros cannot be used in a constructor, so the outcome
    // of the load is kept in `loaded` for the test to assert on.
    Launch() {
        engine::Screen::SetSize(1280, 720);
        engine::Localization::Reset();
        engine::Localization::Initialize();
        auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        EXPECT_TRUE(result.ok) << result.error;
        loaded = result.ok;
        Step();
    }

    void Step(int frames = 1) { world.StepFrames(frames, kDt); }
    // Rounds to the nearest whole frame, so 0.1 seconds is 6 frames even if the float division
    // lands slightly below 6.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }
    // Asks `done` before each frame and once more after the last one, so a condition that already
    // holds costs no frame. It returns at the first true, which lets a caller pass a predicate
    // that acts, such as a tap that is retried until it succeeds.
    template <class F>
    bool StepUntil(F&& done, float seconds) {
        for (float t = 0.f; t < seconds; t += kDt) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::InputSystem& devices() { return world.GetSystem<engine::InputSystem>(); }
    engine::Mouse& mouse() { return devices().mouse(); }
    engine::Keyboard& keys() { return devices().keyboard(); }
    // The key is down for one frame and up for another, so the game sees both the press and the
    // release, and the same key can be pressed again right after.
    void PressKey(engine::Key key) {
        keys().Press(key);
        Step();
        keys().Release(key);
        Step();
    }

    // By path from a root object, inactive ones included.
    static engine::GameObject* Find(const std::string& path) {
        // Splits at the first slash: "GDPR/GDPRParent/AgePanel" looks up the root "GDPR" and then
        // "GDPRParent/AgePanel" below it. A path without a slash names the root itself, and a
        // missing part gives null.
        auto slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    bool OnScreen(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    // A tap on an element of the interface.
    bool Tap(engine::GameObject* go) {
        // A hidden or missing element cannot be tapped by a player, so no touch is sent and the
        // caller gets false.
        if (!OnScreen(go)) return false;
        pointer.Tap(go);
        return true;
    }
    bool Tap(const std::string& path) { return Tap(Find(path)); }

    // ------------------------------------------------------------------------ the player's view
    PlayerObject& player() { return *PlayerManager::Instance->PlayerObject(); }
    engine::Camera* camera() { return InteractionSystem::Instance->PlayerCamera.Get(); }
    glm::vec3 Eye() { return camera()->transform()->position(); }
    // Brings an angle into the range -180 to 180, so that a difference of 350 degrees becomes -10
    // and the view turns the short way round.
    static float Wrap(float degrees) {
        while (degrees > 180.f) degrees -= 360.f;
        while (degrees < -180.f) degrees += 360.f;
        return degrees;
    }
    // Heading in degrees around the vertical axis: 0 looks along +z and 90 along +x. LookAt() and
    // WalkTo() compute their target angles with the same argument order, and the two must stay
    // alike.
    float Yaw() {
        const glm::vec3 f = player().transform()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Rounding can push the y of a unit vector slightly past 1, where asin gives NaN, hence the
    // clamp.
    float Pitch() {
        const glm::vec3 f = camera()->transform()->forward();
        return glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
    }
    glm::vec2 ScreenOf(glm::vec3 point) {
        const glm::vec3 s = camera()->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    Interactable* Aimed() { return InteractionSystem::Instance->toInteract.Get(); }

    // How far one unit of mouse movement turns the view in one frame, learnt from the first look.
    void LearnMouse(glm::vec2 delta) {
        // The rates keep their sign, so an inverted axis steers correctly without special
        // handling. If 40 units turn the view by 4 degrees, yawPerUnit becomes 0.1. An axis with a
        // delta of 0 keeps the rate it had.
        const float yaw = Yaw(), pitch = Pitch();
        mouse().MoveCaptured(delta);
        Step();
        if (delta.x != 0.f) yawPerUnit = Wrap(Yaw() - yaw) / delta.x;
        if (delta.y != 0.f) pitchPerUnit = (Pitch() - pitch) / delta.y;
    }
    // Turns the view with the mouse until it looks at `point`; false when it cannot.
    bool LookAt(glm::vec3 point, float tolerance = 1.f, int frames = 240) {
        // Each pass measures the error anew and corrects part of it, so the loop settles without
        // knowing how the game smooths or limits the turn. 240 frames are 4 seconds.
        for (int f = 0; f < frames; ++f) {
            const glm::vec3 d = point - Eye();
            const float yawError = Wrap(glm::degrees(std::atan2(d.x, d.z)) - Yaw());
            const float pitchError = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))) - Pitch();
            if (std::fabs(yawError) < tolerance && std::fabs(pitchError) < tolerance) return true;
            glm::vec2 move(0.f);
            // Asks for 60 percent of the remaining error, at most 60 units a frame. With a rate of
            // 0.1, an error of 10 degrees gives 0.6 * 10 / 0.1 = 60 units, about 6 degrees, and
            // leaves 4 for the next frames. An axis whose rate is still 0 is not moved, which also
            // avoids a division by zero.
            if (yawPerUnit != 0.f) move.x = std::clamp(0.6f * yawError / yawPerUnit, -60.f, 60.f);
            if (pitchPerUnit != 0.f) move.y = std::clamp(0.6f * pitchError / pitchPerUnit, -60.f, 60.f);
            mouse().MoveCaptured(move);
            Step();
        }
        return false;
    }
    // Walks with W, steering with the mouse, until the feet are within `tolerance` of (x, z).
    bool WalkTo(float x, float z, float tolerance = 0.3f, float seconds = 20.f) {
        bool walking = false;
        bool reached = false;
        for (float t = 0.f; t < seconds; t += kDt) {
            const glm::vec3 at = player().transform()->position();
            // The vector lies on the ground, so its y component holds the distance along z. That
            // is why atan2 below takes d.x and d.y.
            const glm::vec2 d(x - at.x, z - at.z);
            if (glm::length(d) < tolerance) {
                reached = true;
                break;
            }
            const float yawError = Wrap(glm::degrees(std::atan2(d.x, d.y)) - Yaw());
            // The target pitch is 0: the view is levelled while walking, more gently than it is
            // turned.
            const float pitchError = -Pitch();
            glm::vec2 move(0.f);
            if (yawPerUnit != 0.f) move.x = std::clamp(0.6f * yawError / yawPerUnit, -60.f, 60.f);
            if (pitchPerUnit != 0.f) move.y = std::clamp(0.3f * pitchError / pitchPerUnit, -30.f, 30.f);
            mouse().MoveCaptured(move);
            // W is held while the heading is within 25 degrees of the target. Beyond that the
            // player turns on the spot, since walking on would lead away from the point or around
            // it in circles.
            const bool ahead = std::fabs(yawError) < 25.f;
            // The key is touched when its state has to change, not on every frame.
            if (ahead != walking) keys().SetKey(engine::Key::W, ahead);
            walking = ahead;
            Step();
        }
        // Both ways out of the loop pass here, so W is not left held down after a timeout. The
        // result was decided before the player came to rest, which can be slightly past the point
        // where the tolerance was met.
        keys().Release(engine::Key::W);
        StepSeconds(0.3f);  // come to a stop
        return reached;
    }
    // Looks at a point of an object until the aim rests on it.
    bool AimAt(Interactable* target, glm::vec3 point) {
        // The view is close enough at 0.8 degrees, but the interaction system picks its target
        // while frames run, so the aim gets up to half a second to arrive at the object.
        if (!LookAt(point, 0.8f)) return false;
        return StepUntil([&] { return Aimed() == target; }, 0.5f);
    }
    // Aims at an object and taps it where it is seen.
    bool TapInWorld(Interactable* target, glm::vec3 point) {
        if (!AimAt(target, point)) return false;
        // The tap goes where the point is projected and not to the middle of the screen, because
        // the aim may still be off by a fraction of a degree.
        pointer.Tap(ScreenOf(point));
        return true;
    }

    // ------------------------------------------------------------------------------ the game
    MainUIManager& ui() { return *GameManager::Instance->mainUIManager; }
    DataSaver& saver() { return *DataSaver::Instance; }
    TutorialManager& tutorial() { return *TutorialManager::Instance; }
    // Gives a printable name in every state, so it can be compared and also put into failure
    // messages when no objective is active.
    std::string CurrentStep() {
        PlayerObjective* o = TutorialManager::Instance ? TutorialManager::Instance->CurrentObjective() : nullptr;
        return o ? o->gameObject()->name() : std::string("(none)");
    }
    Supermarket& store() { return *Environment::Instance->Supermarket; }

    // The order of these members matters: the services and the pointer are built from the world,
    // so it has to be constructed before them, and it is destroyed after them.
    engine::World world;
    testsupport::RecordingServices services{world};
    PointerDriver pointer{world};
    bool loaded = false;
    float yawPerUnit = 0.f;
    float pitchPerUnit = 0.f;
};

// The collider's centre is in local space and can lie away from the object's origin, so it is
// transformed to the world. Without a box collider the origin is used.
glm::vec3 ColliderCentre(engine::Component* c) {
    glm::vec3 centre = c->transform()->position();
    if (auto* box = c->GetComponent<engine::BoxCollider>()) centre = c->transform()->TransformPoint(box->center());
    return centre;
}

// A new player's first day, from the consent screen on a fresh data folder to the start of day 2,
// played through the input devices only, then the next launch of the game on the same folder.
TEST(MainRoad, FirstDay) {
    const auto wallStart = std::chrono::steady_clock::now();
    EnvScope env;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared for LANG to decide.
    // The test compares English text further down.
    env.Set("LC_ALL", std::nullopt);
    env.Set("LC_MESSAGES", std::nullopt);
    env.Set("LANG", "en_US.UTF-8");
    // Stays in place until the test ends, so that the second launch finds the files of the first.
    DataDirScope dir;
    // A fixed seed makes the random choices of the day repeatable from run to run.
    engine::Random::InitState(17);
    // These values are static and outlive a single test, so they are put back to what a newly
    // started program would have. No automatic answer is set because the test taps the consent
    // buttons itself.
    GDPRMain::_onFilledConsentsAction = nullptr;
    ConsentAutoAnswer::Set(ConsentAutoAnswer::Answer::None);
    AnalyticsManager::ResetStatics();
    engine::Time::timeScale = 1.f;
    // The day is sped up with the game's key; whatever happens, the next test runs at normal speed.
    struct NormalSpeedAfter {
        // A failed ASSERT returns from the test at once, and a destructor still runs then. This
        // object is declared before the game, so it resets the speed after the game has been
        // destroyed.
        ~NormalSpeedAfter() { engine::Time::timeScale = 1.f; }
    } normalSpeedAfter;

    // Held by a pointer so that the first launch can be destroyed in the middle of the test,
    // before the second one is created.
    auto game = std::make_unique<Launch>();
    Launch& g = *game;
    ASSERT_TRUE(g.loaded);

    // The consent screen waits; accept it.
    g.StepSeconds(1.f);
    ASSERT_TRUE(g.OnScreen(Launch::Find("GDPR/GDPRParent"))) << "a fresh install asks for consent first";
    // The age question is answered if it is shown; the consent panel after it is required.
    if (g.OnScreen(Launch::Find("GDPR/GDPRParent/AgePanel"))) {
        ASSERT_TRUE(g.Tap("GDPR/GDPRParent/AgePanel/OkButton"));
    }
    ASSERT_TRUE(g.Tap("GDPR/GDPRParent/GDPR1Panel/AcceptButton"));
    g.StepSeconds(1.f);
    EXPECT_FALSE(g.OnScreen(Launch::Find("GDPR/GDPRParent")));

    // The welcome screen, confirmed with its button.
    ASSERT_TRUE(g.StepUntil([&] { return g.ui().WelcomeScreen->IsVisible(); }, 5.f)) << "a first launch greets the player";
    ASSERT_TRUE(g.Tap("UI/WelcomeScreen/ConfirmButton"));
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.saver().GetGameRuns(), 1);

    // The controls lesson: look with the mouse, then walk.
    ControlsTutorialScreen& lesson = *g.ui().ControlsTutorialScreen;
    ASSERT_TRUE(g.StepUntil([&] { return lesson.IsVisible(); }, 2.f)) << "the controls lesson follows the welcome";
    // Each axis is learnt by its own movement. The same two movements also serve as the looking
    // around that the lesson waits for.
    g.LearnMouse({40.f, 0.f});
    g.LearnMouse({0.f, -20.f});
    ASSERT_NE(g.yawPerUnit, 0.f) << "the mouse turns the view";
    ASSERT_NE(g.pitchPerUnit, 0.f) << "the mouse tilts the view";
    EXPECT_EQ(lesson.state, ControlsTutorialState::DRAG);
    g.StepSeconds(1.2f);
    EXPECT_EQ(lesson.state, ControlsTutorialState::MOVE);
    g.keys().Press(engine::Key::S);
    g.StepSeconds(0.3f);
    g.keys().Release(engine::Key::S);
    EXPECT_EQ(lesson.state, ControlsTutorialState::DONE);
    ASSERT_TRUE(g.StepUntil([&] { return g.ui().TutorialScreen->IsVisible(); }, 3.f)) << "the tutorial starts after the lesson";
    EXPECT_EQ(g.CurrentStep(), "OpenTheComputer");
    EXPECT_EQ(g.ui().TutorialScreen->label(), "Use the computer to order stock");

    // Step 0: walk to the computer and tap it.
    ASSERT_TRUE(g.WalkTo(-4.f, -2.0f));
    ASSERT_TRUE(g.WalkTo(-8.4f, -2.2f));
    ASSERT_TRUE(g.WalkTo(-8.5f, -3.6f, 0.25f));
    Interactable* computer = Launch::Find("Store/Supermarket/Computer")->GetComponent<Interactable>();
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(g.TapInWorld(computer, computer->transform()->position() + glm::vec3(0.f, 1.1f, 0.f))) << "the aim does not rest on the computer";
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "ChooseProducts"; }, 1.f)) << g.CurrentStep();

    // Steps 1 to 3, in the shop: the products tab, add to cart on the card the hand points at, buy.
    ASSERT_TRUE(g.StepUntil([&] { return g.ui().ShopScreen->IsVisible(); }, 1.f));
    const float dollarsBefore = g.saver().GetDollars();
    g.StepSeconds(0.6f);
    ASSERT_TRUE(g.Tap("UI/ShopScreen/Content/StorePage/SubTabs/ProductsTab"));
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "AddToTheCart"; }, 1.f)) << g.CurrentStep();
    ASSERT_TRUE(g.StepUntil([&] { return g.OnScreen(g.tutorial().GuiHand.Get()); }, 1.f)) << "the hand points at a card";
    // The hand is a child of the element it points at, so its parent is the thing to tap. The test
    // follows the tutorial's choice this way and needs no name of a card or button.
    ASSERT_TRUE(g.Tap(g.tutorial().GuiHand->transform()->parent()->gameObject()));
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "BuyTheCart"; }, 1.f)) << g.CurrentStep();
    ASSERT_TRUE(g.StepUntil([&] { return g.OnScreen(g.tutorial().GuiHand.Get()); }, 1.f)) << "the hand points at the buy button";
    ASSERT_TRUE(g.Tap(g.tutorial().GuiHand->transform()->parent()->gameObject()));
    g.StepSeconds(0.5f);
    EXPECT_FALSE(g.ui().ShopScreen->IsVisible()) << "buying closes the computer";
    EXPECT_LT(g.saver().GetDollars(), dollarsBefore) << "the order is paid";

    // Step 4: the delivery; step 5: pick up a box that is there.
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "TakeTheBox"; }, 12.f)) << g.CurrentStep();
    ASSERT_TRUE(g.WalkTo(-4.f, -2.f));
    ASSERT_TRUE(g.WalkTo(3.5f, -2.5f));
    // Picks the nearest product box whose origin lies between -0.05 and 1.2 in height, which
    // leaves out boxes stacked higher up, and skips boxes with furniture. It returns null when
    // none qualifies.
    auto reachableBox = [&]() -> CardboxGeneral* {
        CardboxGeneral* best = nullptr;
        float bestDistance = 1e9f;
        for (CardboxGeneral* box : Launch::Find("Store/Delivery Spot")->GetComponentsInChildren<CardboxGeneral>()) {
            const glm::vec3 at = box->transform()->position();
            if (at.y < -0.05f || at.y > 1.2f || box->IsCardboxFurniture()) continue;
            const float d = glm::distance(at, g.player().transform()->position());
            if (d < bestDistance) bestDistance = d, best = box;
        }
        return best;
    };
    CardboxGeneral* box = reachableBox();
    ASSERT_NE(box, nullptr) << "no box lies where the player can reach it";
    {
        const glm::vec3 at = box->transform()->position();
        const glm::vec3 from = g.player().transform()->position();
        glm::vec3 toward = at - from;
        toward.y = 0.f;
        // The place to stand is 1.4 units short of the box on the line from the player. With the
        // player at x = 0 and the box at x = 5 this gives x = 3.6. The height is dropped before
        // normalizing, so the full 1.4 is measured along the ground.
        const glm::vec3 stand = at - glm::normalize(toward) * 1.4f;
        ASSERT_TRUE(g.WalkTo(stand.x, stand.z, 0.25f));
        ASSERT_TRUE(g.TapInWorld(box, ColliderCentre(box))) << "the aim does not rest on the box";
    }
    ASSERT_TRUE(g.StepUntil([&] { return InteractionSystem::Instance->GetGrabbedObject() != nullptr; }, 1.f)) << "the tap takes the box";
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "OpenTheBox"; }, 1.f)) << g.CurrentStep();
    g.StepSeconds(0.5f);

    // Step 6: open it with the button the hand points at.
    ASSERT_TRUE(g.OnScreen(g.tutorial().GuiHand.Get())) << "the hand points at the open button";
    ASSERT_TRUE(g.Tap(g.tutorial().GuiHand->transform()->parent()->gameObject()));
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "StockAShelf"; }, 1.f)) << g.CurrentStep();

    // Step 7: to the shelf the arrow points at, and on with the products.
    Shelf* shelf = nullptr;
    {
        g.StepSeconds(0.3f);  // the next step shows a moment after the last one
        ASSERT_TRUE(g.tutorial().tutorialArrow && g.tutorial().tutorialArrow->gameObject()->activeInHierarchy()) << "the arrow shows the shelf";
        const glm::vec3 arrow = g.tutorial().tutorialArrow->transform()->position();
        // The arrow hangs at another height than the shelf it marks, so distances are compared on
        // the ground plane. If two shelves are equally near, the one found first is kept.
        float best = 1e9f;
        for (Cupboard* unit : g.store().GetCupboards())
            for (const auto& s : unit->Shelves()) {
                if (!s) continue;
                const glm::vec3 d = s->transform()->position() - arrow;
                const float dist = std::hypot(d.x, d.z);
                if (dist < best) best = dist, shelf = s.Get();
            }
        ASSERT_NE(shelf, nullptr);
        // Climbs from the shelf to the cupboard that holds it, whose direction tells from which
        // side the shelf can be reached.
        engine::Transform* unit = shelf->transform()->parent();
        while (unit->parent() && !unit->GetComponent<Cupboard>()) unit = unit->parent();
        const glm::vec3 at = shelf->transform()->position();
        // The open side of the unit faces against its forward vector. The vector is flattened and
        // normalized so that the distances below are true ground distances.
        glm::vec3 front = -unit->forward();
        front.y = 0.f;
        front = glm::normalize(front);
        ASSERT_TRUE(g.WalkTo(2.f, -1.0f));
        // First 2.2 units in front of the shelf, then 1.3. Coming in along this line keeps the
        // player from cutting past the side of the unit, and the shelf is already ahead when the
        // aiming starts.
        ASSERT_TRUE(g.WalkTo(at.x + front.x * 2.2f, at.z + front.z * 2.2f));
        ASSERT_TRUE(g.WalkTo(at.x + front.x * 1.3f, at.z + front.z * 1.3f, 0.2f));
        ASSERT_TRUE(g.AimAt(shelf, at + glm::vec3(0.f, 0.1f, 0.f))) << "the aim does not rest on the shelf";
    }
    // Finds a button by the action it carries at the moment, not by its place, and taps the first
    // visible match. False means that the action is not on offer now.
    auto tapAction = [&](ActionType type) {
        for (auto& b : g.ui().ActionsScreen->ActionButtons)
            if (b && g.OnScreen(b->gameObject()) && b->CurrentAction && b->CurrentAction->actionType == type) return g.Tap(b->gameObject());
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        // The tap itself is the condition: calls that find no button do nothing, and the first one
        // that succeeds ends the wait, so each round places one product.
        ASSERT_TRUE(g.StepUntil([&] { return tapAction(ActionType::PLACE); }, 1.f)) << "no PLACE button for product " << i;
        g.StepSeconds(0.3f);
    }
    ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "SetAPrice"; }, 1.f)) << g.CurrentStep();
    // The rest of the box goes on the shelf too, then the empty box is thrown away.
    for (int i = 0; i < 20 && tapAction(ActionType::PLACE); ++i) g.StepSeconds(0.3f);
    // Counted after the loop above has run out of PLACE buttons or reached its cap of 20 rounds.
    // The three products placed for the tutorial are the least that must be there.
    const int onShelf = shelf->ProductsCount();
    EXPECT_GE(onShelf, 3);
    ASSERT_TRUE(tapAction(ActionType::THROW));
    g.StepSeconds(1.f);
    EXPECT_EQ(InteractionSystem::Instance->GetGrabbedObject(), nullptr);

    // Step 8: the price tag of the shelf, then the editor is left with Escape.
    {
        PriceLabel* tag = nullptr;
        for (PriceLabel* p : Launch::Find("Store/Supermarket/Cupboards")->GetComponentsInChildren<PriceLabel>())
            if (p->currentShelf.Get() == shelf) tag = p;
        ASSERT_NE(tag, nullptr) << "the stocked shelf has a price tag";
        ASSERT_TRUE(tag->collid);
        ASSERT_TRUE(g.TapInWorld(tag, tag->collid->transform()->position())) << "the aim does not rest on the price tag";
        ASSERT_TRUE(g.StepUntil([&] { return g.ui().PriceScreen->IsVisible(); }, 1.f)) << "the tag opens the price editor";
        // Opening the editor is enough to finish the step. The price itself is left unchanged.
        ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "OpenTheStore"; }, 1.f)) << g.CurrentStep();
        g.StepSeconds(0.5f);
        g.PressKey(engine::Key::Escape);
        ASSERT_TRUE(g.StepUntil([&] { return !g.ui().PriceScreen->IsVisible(); }, 1.f));
    }

    // Step 9: the open sign by the door.
    {
        Interactable* sign = g.store().OpenBadge.Get();
        const glm::vec3 at = sign->transform()->position();
        // Stops 2.5 units from the sign along +z and aims from there.
        ASSERT_TRUE(g.WalkTo(at.x, at.z + 2.5f));
        ASSERT_TRUE(g.TapInWorld(sign, at)) << "the aim does not rest on the sign";
        ASSERT_TRUE(g.StepUntil([&] { return g.CurrentStep() == "ServeCustomers"; }, 1.f)) << g.CurrentStep();
        EXPECT_TRUE(g.store().IsOpen());
    }
    // Step 10: serve the customers at the till, cash and card, with taps only.
    Checkout* till = g.store().GetCheckouts().front();
    ASSERT_NE(till, nullptr);
    // Walks around to the cashier's side by way of a waypoint, then taps the till slightly above
    // its origin. Each part that fails ends the attempt, and success means the till itself reports
    // the player.
    auto takeTheTill = [&] {
        const glm::vec3 at = till->transform()->position();
        if (!g.WalkTo(-1.f, -5.6f)) return false;
        if (!g.WalkTo(at.x + 1.2f, at.z - 2.2f, 0.2f)) return false;
        if (!g.TapInWorld(till, at + glm::vec3(0.f, 0.6f, 0.f))) return false;
        return g.StepUntil([&] { return till->PlayerInCheckout(); }, 1.f);
    };
    ASSERT_TRUE(takeTheTill()) << "the player cannot take the till";
    g.StepSeconds(1.5f);
    int cashSales = 0, cardSales = 0;
    // One frame of a cashier's work: scan what lies on the counter, take the money held out, give
    // the change or key in the card payment. True while something was done.
    auto serve = [&]() -> bool {
        // Returns after a single product. The frames stepped after the tap may change this list,
        // and going on with the same loop could then use an invalid iterator.
        for (auto& p : till->checkoutedProducts) {
            if (!p || !p->CanInteract) continue;
            g.pointer.Tap(g.ScreenOf(ColliderCentre(p.Get())));
            g.StepSeconds(0.1f);
            return true;
        }
        StoreClient* client = till->currentClient.Get();
        if (g.ui().GiveChangeScreen->IsVisible()) {
            g.StepSeconds(0.3f);
            // The change is worked out in whole cents, rounded because a float such as 7.35 times
            // 100 may come out just below 735. Taking the largest value first, 735 gives the notes
            // 5, 1 and 1 and then the coins 20, 10 and 5. The coin of 1 guarantees that nothing is
            // left over.
            int owedCents = static_cast<int>(std::lround(till->requiredChange * 100.f));
            for (int v : {50, 20, 10, 5, 1})
                while (owedCents >= v * 100) {
                    g.Tap("UI/GiveChangeScreen/Note" + std::to_string(v));
                    owedCents -= v * 100;
                }
            for (int v : {50, 20, 10, 5, 1})
                while (owedCents >= v) {
                    g.Tap("UI/GiveChangeScreen/Coin" + std::to_string(v));
                    owedCents -= v;
                }
            g.Tap("UI/GiveChangeScreen/ConfirmButton");
            ++cashSales;
            g.StepSeconds(1.f);
            return true;
        }
        if (g.ui().TerminalScreen->IsVisible()) {
            g.StepSeconds(0.3f);
            // The amount is typed as text with two decimals: 12.5 becomes "12.50" and is keyed as
            // 1, 2, Dot, 5, 0, followed by Ok.
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", static_cast<double>(till->currentPayment));
            for (const char* c = amount; *c; ++c)
                g.Tap(std::string("UI/TerminalScreen/Key") + (*c == '.' ? std::string("Dot") : std::string(1, *c)));
            g.Tap("UI/TerminalScreen/KeyOk");
            ++cardSales;
            g.StepSeconds(1.f);
            return true;
        }
        // Money is taken once the counter is empty, so a payment is not touched while products are
        // still waiting to be scanned.
        if (client && client->MoneyPos && till->checkoutedProducts.empty()) {
            PaymentObject* money = client->MoneyPos->GetComponentInChildren<PaymentObject>();
            if (money && money->CanInteract) {
                g.pointer.Tap(g.ScreenOf(money->transform()->position()));
                g.StepSeconds(0.3f);
                return true;
            }
        }
        return false;
    };
    // `seconds` limits the number of passes: each one counts as a single frame, even when serve()
    // has stepped many frames itself. The game time that goes by can therefore be longer than the
    // limit.
    auto serveUntil = [&](auto done, float seconds) {
        for (float t = 0.f; t < seconds; t += Launch::kDt) {
            if (done()) return true;
            if (!serve()) g.Step();
        }
        return done();
    };
    ASSERT_TRUE(serveUntil([&] { return g.saver().GetCheckouts() >= 3; }, 240.f))
        << "checkouts " << g.saver().GetCheckouts() << ", step " << g.CurrentStep();
    EXPECT_GE(cashSales, 1);
    EXPECT_GE(cardSales, 1);
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.tutorial().CurrentObjective(), nullptr) << "the tutorial is over";
    // Steps 0 to 10 are finished, so the saved number stands one past the last.
    EXPECT_EQ(g.saver().GetTutorialStep(), 11);
    EXPECT_FALSE(g.ui().TutorialScreen->IsVisible());
    // The rest of the day at three times the speed (the game's own key 3): the store keeps being
    // served until the evening, when the last customer has gone and the day can be ended.
    std::printf("first day: tutorial done at %.0f game seconds, %.1f s wall\n", static_cast<double>(GameTimeManager::Instance->CurrentTime),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    g.PressKey(engine::Key::Digit3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 3.f);
    engine::GameObject* endDay = g.ui().ActionsScreen->EndDayAction.Get();
    ASSERT_NE(endDay, nullptr);
    // The button for ending the day serves as the signal: customers are served until it appears,
    // however many there are.
    ASSERT_TRUE(serveUntil([&] { return g.OnScreen(endDay); }, 400.f))
        << "the day does not end: " << GameTimeManager::Instance->CurrentTime << " game seconds, " << g.saver().GetCheckouts() << " checkouts";
    EXPECT_EQ(GameTimeManager::Instance->CurrentDayState, DayStateType::Night);
    // Kept for the comparison with the save file, as no sale follows from here on.
    const int checkouts = g.saver().GetCheckouts();
    g.PressKey(engine::Key::Digit1);
    for (auto& b : g.ui().ActionsScreen->ActionButtons)
        if (b && g.OnScreen(b->gameObject()) && b->CurrentAction && b->CurrentAction->actionType == ActionType::LEAVE) g.Tap(b->gameObject());
    g.StepSeconds(0.5f);
    // Any visible LEAVE action was tapped just before, so the player is away from the till when
    // the day is ended.
    ASSERT_TRUE(g.Tap(endDay));
    EXPECT_TRUE(g.ui().DayEndScreen->IsVisible()) << "the day-end screen";
    ASSERT_TRUE(g.StepUntil([&] { return GameTimeManager::Instance->CurrentDayState == DayStateType::Day; }, 3.f)) << "the next day starts";
    g.StepSeconds(0.5f);
    // Read after the new day has begun and before shutdown. The shelf belongs to the first world,
    // so its count cannot be asked for later.
    const float dollars = g.saver().GetDollars();
    const int stocked = shelf->ProductsCount();

    // What is on disk after the day: the newest slot holds day 2's number, the money, the sales
    // and the finished tutorial.
    engine::Application::Shutdown(g.world);
    g.saver().WaitForWrites();
    nlohmann::json newest;
    // Starts below 0 so that a slot without a counter, which counts as 0, is still accepted. The
    // slot with the highest counter wins, and on a tie the later name does.
    long long newestCounter = -1;
    for (const char* name : DataSaver::saveNames) {
        std::ifstream in(dir / name);
        if (!in) continue;
        // Parsing without exceptions marks a broken file as discarded, so it is skipped like a
        // missing one and does not end the test.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("PlayerData")) continue;
        const long long counter = j["PlayerData"]["Player"].value("SaveCounter", 0LL);
        if (counter >= newestCounter) newestCounter = counter, newest = j;
    }
    ASSERT_FALSE(newest.is_null()) << "no slot on disk";
    const nlohmann::json& player = newest["PlayerData"]["Player"];
    // Days are counted from 0, so day 2 is stored as 1.
    EXPECT_EQ(player["DayNumber"].get<int>(), 1);
    EXPECT_EQ(player["Checkouts"].get<int>(), checkouts);
    EXPECT_EQ(player["TutorialStep"].get<int>(), 11);
    EXPECT_NEAR(player["Dollars"].get<double>(), dollars, 1e-3);
    // The managers are reached through static instances, so the first world is taken down before
    // another is loaded. After this `g`, `shelf`, `till` and the other references into it must not
    // be used; `player` stays valid because it refers to the parsed file.
    game.reset();

    // The next launch resumes on day 2 with the money and the stock, without consent or welcome.
    auto next = std::make_unique<Launch>();
    Launch& n = *next;
    ASSERT_TRUE(n.loaded);
    // Loading the scene is not the end of the start-up. The checks wait until the manager reports
    // the world as initialized, then one second more, so that a screen shown late would be
    // noticed.
    ASSERT_TRUE(n.StepUntil([&] { return GameManager::Instance->IsWorldInitialized(); }, 5.f));
    n.StepSeconds(1.f);
    EXPECT_FALSE(n.OnScreen(Launch::Find("GDPR/GDPRParent")));
    EXPECT_FALSE(n.ui().WelcomeScreen->IsVisible());
    EXPECT_EQ(GameTimeManager::Instance->CurrentDayNumber, 1u) << "day 2";
    EXPECT_EQ(GameTimeManager::Instance->CurrentDayState, DayStateType::Day);
    EXPECT_NEAR(n.saver().GetDollars(), dollars, 1e-3);
    EXPECT_EQ(n.tutorial().CurrentObjective(), nullptr);
    EXPECT_FALSE(n.ui().TutorialScreen->IsVisible());
    // This sums up every shelf in the store, while `stocked` came from the single shelf that was
    // filled. Equal numbers show that the products came back and that none appeared elsewhere.
    int shelved = 0;
    for (Cupboard* unit : n.store().GetCupboards())
        for (const auto& s : unit->Shelves())
            if (s) shelved += s->ProductsCount();
    EXPECT_EQ(shelved, stocked) << "the stock left on the shelves";
    next.reset();

    // The wall time is printed for information and is not checked, so a slow machine does not fail
    // the test.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("MainRoad.FirstDay: %.1f s wall, %d checkouts (%d cash, %d card)\n", wall, checkouts, cashSales, cardSales);
}

}  // namespace
