/*
 * Loads the real main scene over a save written to a temp folder, then drives it with simulated
 * taps, keys and stepped time, and reads the outcome from the game's singletons. TutorialGame
 * holds that set-up for most tests: the preferences and the save go in before the scene loads,
 * because the step to resume at comes from them. Progress runs from an action or tap to the
 * current objective, then to the saved step, the panel's label and the hand. Two tests differ: the
 * arrow placement one builds a bare world, and the quit test loads two worlds in turn over one
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/tutorial/FollowingObject.h"
#include "game/ui/MessageScreen.h"
#include "game/core/LocalizationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/Localization.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/player/Interactable.h"
#include "game/player/InteractionSystem.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"
#include "game/ui/tutorial/InteractObjective.h"
#include "game/ui/tutorial/PlayerObjective.h"
#include "game/ui/tutorial/PressButtonObjective.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "game/ui/tutorial/TutorialMessageScreen.h"
#include "support/DataDirScope.h"
#include "support/PointerDriver.h"
#include "support/RecordingServices.h"

namespace {

// Something to point at.
class PointTarget : public Interactable {
    ENGINE_COMPONENT(PointTarget)
public:
    // Nothing to do on an action: the arrow tests need an Interactable for its place in the world
    // and never act on it.
    void OnInteractionAction(InteractionSystem*) override {}
};

// The whole game over a save at a chosen tutorial step and checkout count.
class TutorialGame {
public:
    // Writes a minimal save, loads the scene and runs one second so the saved step is up before a
    // test looks. Passing 0 for gameRuns gives a first launch, where the welcome screen holds the
    // tutorial back; the default of 1 resumes it. The members are built before this body runs, so
    // dir already points the data folder at the temp one.
    explicit TutorialGame(int step, int checkouts = 0, int gameRuns = 1) {
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        std::ofstream(dir.path() / DataSaver::saveNames[0])
            << R"({"PlayerData": {"Player": {"Dollars": 100, "Premium": 0, "StoreLevel": 0, "DayNumber": 0, "GameRuns": )" << gameRuns
            << R"(, "Checkouts": )" << checkouts << R"(, "TutorialStep": )" << step
            << R"(, "Licenses": [0]}}, "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
                  "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
        auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        // EXPECT rather than ASSERT, as a fatal googletest assertion cannot be used in a
        // constructor; a failed load is reported here and the test body still runs.
        EXPECT_TRUE(result.ok) << result.error;
        pointer.StepSeconds(1.f);
    }
    // These accessors follow singletons that the loaded scene sets up, so they hold only once the
    // constructor has run.
    TutorialManager& tutorial() { return *TutorialManager::Instance; }
    TutorialMessageScreen& panel() { return *GameManager::Instance->mainUIManager->TutorialScreen; }
    engine::InputSystem& devices() { return world.GetSystem<engine::InputSystem>(); }

    // The order matters. The data folder is redirected before the world exists and put back after
    // it is gone, since members are destroyed in reverse, and services and pointer both take the
    // world by reference.
    DataDirScope dir;
    engine::World world;
    testsupport::RecordingServices services{world};
    PointerDriver pointer{world};
};

// Every saved step resumes there and reports it once. The save holds no boxes and no shelves, so
// the two steps that point at such objects (take the box, set a price) find nothing to point at
// and hand over to the next step at once, which is reported too.
TEST(Tutorial, ALaterLaunchResumesAtTheSavedStep) {
    // The eleven objectives have indices 0 to 10, so step 11 is the finished tutorial: no panel,
    // no current objective and no report.
    for (int step = 0; step <= 11; ++step) {
        SCOPED_TRACE(step);
        const bool skipped = step == 5 || step == 8;
        TutorialGame game(step);
        const int count = static_cast<int>(game.tutorial().PlayerObjectives.size());
        ASSERT_EQ(count, 11);
        // A saved 5 ends up at 6 and a saved 8 at 9; the other steps stay where they were saved.
        EXPECT_EQ(game.tutorial().currentObjective, skipped ? step + 1 : step);
        EXPECT_EQ(game.panel().IsVisible() || game.panel().tutorialVisible, step < 11);
        const auto events = game.services.analytics->DesignEvents();
        // Compares whole event names, so TUTORIAL_1 does not also count TUTORIAL_10.
        auto reports = [&](int s) { return std::count(events.begin(), events.end(), "TUTORIAL_" + std::to_string(s)); };
        EXPECT_EQ(reports(step), step < 11 ? 1 : 0);
        if (skipped) {
            EXPECT_EQ(reports(step + 1), 1);
        }
        // At step 11 there is no current objective to ask for a description.
        if (step < 11) {
            EXPECT_EQ(game.panel().label(), game.tutorial().CurrentObjective()->GetDesctiption());
        }
    }
}

// Step 6 waits for OPEN. THROW goes through the same event first, to show that the objective
// filters on the action type and not just on something having been done.
TEST(Tutorial, AnObjectiveAdvancesOnlyOnItsOwnActionAndTheStepIsSaved) {
    TutorialGame game(6);  // open the box
    ASSERT_EQ(game.tutorial().CurrentObjective()->gameObject()->name(), "OpenTheBox");
    InteractionSystem::Instance->OnActionDone.Invoke(ActionType::THROW);
    game.pointer.StepSeconds(0.5f);
    EXPECT_EQ(game.tutorial().currentObjective, 6) << "another action changes nothing";
    InteractionSystem::Instance->OnActionDone.Invoke(ActionType::OPEN);
    // Read with no frame stepped in between: the new step is stored while the event is being
    // handled. The next objective and its label are checked after a further 0.3 s.
    EXPECT_EQ(DataSaver::Instance->GetTutorialStep(), 7);
    game.pointer.StepSeconds(0.3f);
    EXPECT_EQ(game.tutorial().CurrentObjective()->gameObject()->name(), "StockAShelf");
    EXPECT_EQ(game.panel().label(), game.tutorial().CurrentObjective()->GetDesctiption());
}

// The save already counts two checkouts, so the label starts at 2/3 and a single further checkout
// reaches three. That completes step 10, the last one, and the stored step becomes 11, past the
// end of the list.
TEST(Tutorial, TheCheckoutStepCountsTheGamesTotal) {
    TutorialGame game(10, 2);
    ASSERT_EQ(game.tutorial().CurrentObjective()->gameObject()->name(), "ServeCustomers");
    EXPECT_NE(game.panel().label().find("2/3"), std::string::npos);
    GameManager::Instance->OnCheckoutCompleted(5.f, nullptr);
    game.pointer.StepSeconds(0.5f);
    EXPECT_EQ(DataSaver::Instance->GetTutorialStep(), 11);
    EXPECT_EQ(game.tutorial().CurrentObjective(), nullptr);
    EXPECT_FALSE(game.panel().IsVisible()) << "the last step hides the panel";
}

TEST(Tutorial, FirstCheckoutHintsStopAtTheFifthCheckout) {
    // Four and five sit on either side of the limit: with 4 the hint is shown and the hints flag
    // stays on, with 5 the call returns false and the flag is off.
    for (int checkouts : {4, 5}) {
        SCOPED_TRACE(checkouts);
        TutorialGame game(11, checkouts);
        const bool shown = game.tutorial().ShowInitialInteractionHint(InitialIteractionHint::SetPriceUseSlider, false);
        EXPECT_EQ(shown, checkouts < 5);
        EXPECT_EQ(game.tutorial().initialInteractionHints, checkouts < 5);
    }
}

TEST(Tutorial, ALanguageChangeRelabelsTheRunningStep) {
    TutorialGame game(0);
    const std::string before = game.panel().label();
    const std::string first = engine::Localization::SelectedLocale();
    const auto locales = engine::Localization::AvailableLocales();
    // Two locales are needed, because the choice below may index the second one.
    ASSERT_GE(locales.size(), 2u);
    // Picks a locale other than the selected one: the second when the first is current, otherwise
    // the first.
    engine::Localization::SetSelectedLocale(locales[0] == first ? locales[1] : locales[0]);
    game.pointer.Step();
    EXPECT_NE(game.panel().label(), before);
    // The locale is chosen through static calls and not on this game's world, so it is put back
    // for the tests that follow. The check above is an EXPECT, so a failure there still reaches
    // this line.
    engine::Localization::SetSelectedLocale(first);
}

TEST(ControlsLesson, LooksThenWalksThenStartsTheTutorial) {
    TutorialGame game(0, 0, 0);  // a first launch: the welcome screen waits
    // The lesson begins once the welcome message is confirmed; it then waits in NONE for the
    // player to look around.
    GameManager::Instance->CofirmWelcomeMessage();
    auto& lesson = *GameManager::Instance->mainUIManager->ControlsTutorialScreen;
    game.pointer.Step(2);
    ASSERT_TRUE(lesson.shown);
    EXPECT_EQ(lesson.state, ControlsTutorialState::NONE);
    game.devices().mouse().MoveCaptured({30.f, 0.f});
    game.pointer.Step();
    EXPECT_EQ(lesson.state, ControlsTutorialState::DRAG) << "the mouse look counts as looking";
    // W stays down across the next checks. After 0.5 s the walking does not count yet; with the
    // further 0.7 s it has been held for 1.2 s, past the first second, and the lesson is DONE
    // without a new key press.
    game.devices().keyboard().Press(engine::Key::W);
    game.pointer.StepSeconds(0.5f);
    EXPECT_EQ(lesson.state, ControlsTutorialState::DRAG) << "walking in the first second is ignored";
    game.pointer.StepSeconds(0.7f);
    game.pointer.Step(2);
    EXPECT_EQ(lesson.state, ControlsTutorialState::DONE);
    game.devices().keyboard().Release(engine::Key::W);
    // The tutorial does not start in the same moment as the lesson ends. It is still at zero shows
    // here and has been shown once after another 1.2 s.
    EXPECT_EQ(game.tutorial().tutorialShows, 0);
    game.pointer.StepSeconds(1.2f);
    EXPECT_EQ(game.tutorial().tutorialShows, 1);
    EXPECT_TRUE(game.panel().tutorialVisible);
}

TEST(TutorialPointers, TheArrowGoesOverTheRenderedPartsOrTheObjectItself) {
    engine::World world;
    auto* withChildren = engine::GameObject::Create("Box");
    withChildren->transform()->SetPosition({1.f, 0.f, 0.f});
    auto* target = withChildren->AddComponent<PointTarget>();
    auto* part = engine::GameObject::Create("Part", withChildren->transform());
    // The child sits half a unit above its parent, so a height taken from the rendered part can be
    // told from one taken from the parent's own position.
    part->transform()->SetLocalPosition({0.f, 0.5f, 0.f});
    part->AddComponent<engine::MeshRenderer>();
    // Runs a frame with no time passing before the bounds are read.
    world.Step(0.f);
    const engine::Bounds b = InteractObjective::getBounds(withChildren);
    const glm::vec3 p = InteractObjective::GetArrowPos(target, false, {0.f, 0.2f, 0.f});
    // The arrow goes on top of the bounds plus the offset. The expected height is worked out from
    // getBounds, so the test does not depend on the size of a mesh.
    EXPECT_NEAR(p.y, b.center.y + b.extents.y + 0.2f, 1e-4f);
    // With true the bounds are ignored: the parent is at height 0, so the arrow is at 0 + 0.2.
    EXPECT_NEAR(InteractObjective::GetArrowPos(target, true, {0.f, 0.2f, 0.f}).y, 0.2f, 1e-4f);

    // Without a renderer in it the object's own position is used even with false: 2 + 0.2 = 2.2 in
    // height, and z stays 3.
    auto* bare = engine::GameObject::Create("Bare");
    bare->transform()->SetPosition({0.f, 2.f, 3.f});
    auto* bareTarget = bare->AddComponent<PointTarget>();
    const glm::vec3 q = InteractObjective::GetArrowPos(bareTarget, false, {0.f, 0.2f, 0.f});
    EXPECT_NEAR(q.y, 2.2f, 1e-4f);
    EXPECT_NEAR(q.z, 3.f, 1e-4f);
}

TEST(TutorialPointers, AnIndexPastTheButtonsShowsNoHand) {
    // Step 11 leaves no objective of the game's own running that could show the hand and blur the
    // result.
    TutorialGame game(11);
    auto* go = engine::GameObject::Create("Step");
    auto* step = go->AddComponent<PressButtonObjective>();
    step->ButtonIndexToFocus = 3;  // no buttons at all
    step->SetActive();
    // The hand object must exist and be inactive; a missing hand would not prove that the index
    // was turned down.
    ASSERT_TRUE(game.tutorial().GuiHand);
    EXPECT_FALSE(game.tutorial().GuiHand->activeSelf());
    // Finishing the step must also run through when no hand was ever shown for it.
    step->HandleDone();
}

// At the computer the tutorial follows the purchase: the products tab, an add-to-cart button of a
// card made at start-up, then the buy button, each step pointed at by the hand and saved.
TEST(Tutorial, TheComputerStepsFollowTheTabTheCartAndTheBuyButton) {
    // Starts with the computer step done, so the computer is opened by a direct call and the first
    // objective here is already the products tab.
    TutorialGame game(1);
    GameManager::Instance->OpenComputer();
    game.pointer.StepSeconds(0.5f);
    struct Step {
        const char* objective;
        const char* element;  // path under the shop screen, or empty for the first card's button
    };
    // The rows are in tutorial order, as each tap makes the next objective current. The saved step
    // goes from 1 to 2, 3 and 4.
    const Step steps[] = {{"ChooseProducts", "Content/StorePage/SubTabs/ProductsTab"},
                          {"AddToTheCart", ""},
                          {"BuyTheCart", "Content/StorePage/CartFooter/Buy"}};
    engine::Transform* shop = GameManager::Instance->mainUIManager->ShopScreen->transform();
    int step = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.objective);
        ASSERT_NE(game.tutorial().CurrentObjective(), nullptr);
        ASSERT_EQ(game.tutorial().CurrentObjective()->gameObject()->name(), s.objective);
        engine::GameObject* target = nullptr;
        if (*s.element) {
            target = shop->Find(s.element)->gameObject();
        } else {
            // The cards are created at run time under the grid, so the button is reached through
            // the first child and not by a fixed path.
            engine::Transform* grid = shop->Find("Content/StorePage/ProductsPage/ScrollView/Content/Grid");
            ASSERT_NE(grid, nullptr);
            ASSERT_FALSE(grid->children().empty()) << "the cards are made at start-up";
            target = grid->children().front()->Find("AddToCart")->gameObject();
        }
        ASSERT_NE(target, nullptr);
        // Checks the whole parent chain, since a hand switched on under a hidden page would not be
        // seen. The hand is made a child of the element it points at, which the next check relies
        // on.
        ASSERT_TRUE(game.tutorial().GuiHand->activeInHierarchy()) << "the hand points at the element";
        EXPECT_EQ(game.tutorial().GuiHand->transform()->parent(), target->transform());
        game.pointer.Tap(target);
        game.pointer.StepSeconds(0.3f);
        ++step;
        // After the products tab, for example, step has gone from 1 to 2 and the saved value must
        // match it.
        EXPECT_EQ(DataSaver::Instance->GetTutorialStep(), step);
    }
    ASSERT_NE(game.tutorial().CurrentObjective(), nullptr);
    EXPECT_EQ(game.tutorial().CurrentObjective()->gameObject()->name(), "WaitForTheDelivery");
    // Waiting for the delivery has nothing to press, so the hand is put away.
    EXPECT_FALSE(game.tutorial().GuiHand->activeInHierarchy());
}

// A payment error stays on the bottom line until something replaces it; a first-checkout hint is
// the plain info line.
TEST(Tutorial, ErrorHintsStayUntilReplacedAndHintsUseTheInfoLine) {
    TutorialGame game(11, 0);
    MessageScreen& line = *GameManager::Instance->mainUIManager->BottomMessageScreen;
    game.tutorial().ShowInteractionError(ErrorHint::WrongChange, false);
    // Read before a frame runs, then backed up by the line still being shown a second later.
    EXPECT_FALSE(line.shouldHide) << "an error hint has no time-out";
    game.pointer.StepSeconds(1.f);
    EXPECT_TRUE(line.MainLineShown());
    EXPECT_EQ(line.MainText(), LocalizationManager::GetLocalizedString("HINT_NOT_ENOUGH"));
    // The hint takes over the line while the error is still on it, which is the replacement that
    // ends an error.
    ASSERT_TRUE(game.tutorial().ShowInitialInteractionHint(InitialIteractionHint::TapMoney, false));
    EXPECT_EQ(line.MainText(), LocalizationManager::GetLocalizedString("HINT_TAP_MONEY"));
    for (ErrorHint hint : {ErrorHint::WrongPayment, ErrorHint::WrongChange, ErrorHint::ToMuchChange, ErrorHint::WrongChangeTooMuch}) {
        const std::string text = LocalizationManager::GetLocalizedString(TutorialManager::ErrorHintKey(hint));
        // A key that comes back unchanged is taken as a missing text.
        EXPECT_NE(text, TutorialManager::ErrorHintKey(hint)) << "every error hint has its text";
    }
}

// A quit in the middle of the tutorial resumes at the first step not done.
TEST(Tutorial, AQuitAfterAStepResumesAtTheNextOne) {
    // Set up by hand instead of through TutorialGame, because two worlds in a row must share one
    // data folder and TutorialGame brings its own.
    DataDirScope dir;
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
    engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
    std::ofstream(dir.path() / DataSaver::saveNames[0])
        << R"({"PlayerData": {"Player": {"Dollars": 100, "Premium": 0, "StoreLevel": 0, "DayNumber": 0, "GameRuns": 1, "Checkouts": 0, "TutorialStep": 6, "Licenses": [0]}},
              "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
              "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
    {
        // The block ends the first world before the second is made, so the singletons read further
        // down belong to the second.
        engine::World world;
        testsupport::RecordingServices services{world};
        PointerDriver pointer{world};
        ASSERT_TRUE(engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok);
        pointer.StepSeconds(1.f);
        ASSERT_EQ(TutorialManager::Instance->CurrentObjective()->gameObject()->name(), "OpenTheBox");
        InteractionSystem::Instance->OnActionDone.Invoke(ActionType::OPEN);
        pointer.StepSeconds(0.1f);
        engine::Application::Shutdown(world);
        // The second load reads the save from disk, so pending writes have to finish first. The
        // wait is inside the block, while the first world's DataSaver can still be reached.
        DataSaver::Instance->WaitForWrites();
    }
    engine::World world;
    testsupport::RecordingServices services{world};
    PointerDriver pointer{world};
    ASSERT_TRUE(engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok);
    pointer.StepSeconds(1.f);
    // Step 6 was completed before the quit, so 7 must come back from the file.
    EXPECT_EQ(DataSaver::Instance->GetTutorialStep(), 7);
    ASSERT_NE(TutorialManager::Instance->CurrentObjective(), nullptr);
    EXPECT_EQ(TutorialManager::Instance->CurrentObjective()->gameObject()->name(), "StockAShelf");
}

// The arrow keeps its offset from the object it follows; the hand goes back to its holder when
// hidden, so the element it pointed at can go without taking the hand with it.
TEST(TutorialPointers, TheArrowFollowsItsTargetAndTheHandOutlivesItsElement) {
    TutorialGame game(11);
    TutorialManager& tutorial = game.tutorial();
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({1.f, 0.f, 2.f});
    // The target is at (1, 0, 2) and the arrow at (1, 1, 2), an offset of (0, 1, 0). Once the
    // target moves to (4, 0.5, -1) the arrow has to be at (4, 1.5, -1).
    tutorial.ShowTutorialArrow({1.f, 1.f, 2.f}, target->transform());
    ASSERT_TRUE(tutorial.tutorialArrow);
    target->transform()->SetPosition({4.f, 0.5f, -1.f});
    game.pointer.Step(2);
    const glm::vec3 at = tutorial.tutorialArrow->transform()->position();
    EXPECT_NEAR(at.x, 4.f, 1e-4f);
    EXPECT_NEAR(at.y, 1.5f, 1e-4f);
    EXPECT_NEAR(at.z, -1.f, 1e-4f);
    // Hiding switches the arrow off and keeps the object, so it can still be read here.
    tutorial.HideArrow();
    EXPECT_FALSE(tutorial.tutorialArrow->gameObject()->activeSelf());

    auto* row = engine::GameObject::Create("Row", tutorial.GuiHandParent.Get());
    auto* rect = row->AddComponent<engine::RectTransform>();
    tutorial.ShowGuiHand(rect, {0.f, 50.f, 0.f}, {0.f, 0.f, 90.f}, true);
    EXPECT_EQ(tutorial.GuiHand->transform()->parent(), row->transform());
    EXPECT_TRUE(tutorial.GuiHand->activeSelf());
    // Has to come before the row is destroyed: destroying an object takes its children with it,
    // and the hand is a child of the row until this call moves it back to its holder.
    tutorial.HideGuiHand();
    EXPECT_EQ(tutorial.GuiHand->transform()->parent(), tutorial.GuiHandParent.Get());
    engine::Destroy(row);
    // Gives the destruction a frame to take effect before the hand is checked.
    game.pointer.Step();
    ASSERT_TRUE(tutorial.GuiHand) << "the hand is not destroyed with the row";
    auto* other = engine::GameObject::Create("Other", tutorial.GuiHandParent.Get());
    // The surviving hand must still work, so it is shown once more on a new element.
    tutorial.ShowGuiHand(other->AddComponent<engine::RectTransform>(), {}, {}, false);
    EXPECT_TRUE(tutorial.GuiHand->activeSelf());
}

}  // namespace
