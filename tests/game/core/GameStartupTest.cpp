/*
 * Follows a launch from the save file to a running game and checks what may happen at each stage.
 * The first step loads the data and then waits for localization; the second rebuilds the world,
 * and the game starts once consent is there as well. Tests place consent, focus changes or an
 * altered close time between those steps, because the order decides the outcome. Further tests
 * cover the timing of saves and which copy of a manager survives when two are created.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/CurrencyCounters.h"
#include "game/ui/StoreLevelView.h"
#include "game/ui/MessageScreen.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ManagersScene.h"
#include "game/core/PersistentSingleton.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/ProductManager.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"
#include "game/ui/tutorial/TutorialManager.h"

namespace {

using namespace std::chrono_literals;

// A stored run count of 1 is what makes this a later launch; the start then raises it to 2.
std::string LaterLaunchSave() { return SaveText(R"("Dollars": 50.0, "GameRuns": 1, "DayTime": 30000.0, "DayNumber": 4)"); }

// A later launch with two pending orders of 700 s and 300 s.
std::string SaveWithOrders() {
    // The product ids 1 and 2 have to match the items made by OrderedItems, or the orders vanish
    // at load. The different times let one absence shorten one order and finish the other.
    return R"({"PlayerData": {"Player": {"Dollars": 50.0, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "GameRuns": 1, "DayTime": 30000.0, "DayNumber": 4}},
        "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
        "Orders": {"Orders": {"CurrentOrders": 2, "DoneOrders": 1}, "OrdersList": {
            "Order_0": {"$type": "CartEntry", "productType": 0, "productId": 1, "remainingOrderTime": 700.0, "amount": 1},
            "Order_1": {"$type": "CartEntry", "productType": 0, "productId": 2, "remainingOrderTime": 300.0, "amount": 2}}}})";
}

// The catalogue items those orders name (saved lines of unknown items are dropped at load).
struct OrderedItems {
    // The managers are given pointers to these members, so this object has to live as long as they
    // may use them.
    ProductData one, two;
    ProductLicenseData licence;
    // Stays null when a product manager already exists. The object belongs to the world and is not
    // destroyed here.
    engine::GameObject* catalogue = nullptr;
    OrderedItems() {
        // The managers file alone has no catalogue: one is made for these orders.
        if (!ProductManager::Instance) {
            catalogue = engine::GameObject::Create("Catalogue");
            catalogue->AddComponent<ProductManager>();
        }
        one.productId = 1;
        two.productId = 2;
        licence.licensedProducts = {&one, &two};
        ProductManager::Instance->LicensedProducts = {&licence};
        // The map is built from the licence list, so it comes after the list is set and before the
        // step that restores the orders.
        ProductManager::Instance->BuildProductMap();
    }
    // Tests declare this object after the scene, so it is destroyed first, while the managers may
    // still be alive. Orders, licences and the product map are emptied here because they would
    // otherwise keep pointers to items that are about to disappear.
    ~OrderedItems() {
        if (OrdersManager::Instance) OrdersManager::Instance->orders.clear();
        if (ProductManager::Instance) {
            ProductManager::Instance->LicensedProducts.clear();
            ProductManager::Instance->BuildProductMap();
        }
    }
};

TEST(GameStartup, RebuildsTheWorldInOrderAndRunsTheStationHookBeforePostInitialized) {
    ManagersScene scene;
    scene.WriteSlot(0, SaveWithOrders());
    OrderedItems items;
    std::vector<std::string> order;
    // Subscribed before the first step, since the load happens in it. Asking the clock whether it
    // has its time shows that the clock handled the same event earlier.
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] {
        order.push_back(scene.clock().IsTimeLoaded() ? "loaded after the clock" : "loaded before the clock");
    });
    GameManager::OnStationInitialization.Subscribe(&scene.saver(), [&] {
        order.push_back("station");
        EXPECT_TRUE(scene.saver().IsDataLoaded());
        EXPECT_EQ(OrdersManager::Instance->orders.size(), 2u);  // the store is rebuilt
    });
    GameManager::Initialized.Subscribe(&scene.saver(), [&] { order.push_back("Initialized"); });
    GameManager::PostInitialized.Subscribe(&scene.saver(), [&] { order.push_back("PostInitialized"); });

    scene.Step();
    EXPECT_EQ(order, std::vector<std::string>{"loaded after the clock"});  // localization wait
    EXPECT_FALSE(scene.game().IsWorldInitialized());
    scene.Step();
    // All three remaining events fall in the second step. The station hook runs first, with the
    // orders already restored, so its listeners find a complete store.
    EXPECT_EQ(order, (std::vector<std::string>{"loaded after the clock", "station", "Initialized", "PostInitialized"}));
    EXPECT_FLOAT_EQ(std::stof(scene.ui().CurrencyCounters->Dollars->text()), 50.f);
    EXPECT_EQ(scene.ui().StoreLevel->lastLevel, 1);
}

// When the player's consent arrives, measured against the two start-up steps.
enum class Consent { AtItsStart, DuringTheLocalizationWait, AfterTheRebuild, Never };

struct GateCase {
    const char* what;
    bool firstLaunch;
    Consent consent;
    // Expected state after both steps. The game's ShouldStart flag means a start is still owed, so
    // it is true while waiting and false once started; the test compares with its negation.
    bool started;
    // A later launch counts its run at the start, 1 to 2. A first launch stays at 0 even when
    // started, because the welcome confirmation does the counting.
    int gameRuns;
    bool welcome;
};

class StartGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(StartGate, StartsOnceWhenConsentAndTheRebuiltWorldAreBothThere) {
    const GateCase& c = GetParam();
    ManagersScene scene(true, c.consent == Consent::AtItsStart);
    // Without a written slot the scene finds no save, which makes it a first launch.
    if (!c.firstLaunch) scene.WriteSlot(0, LaterLaunchSave());

    scene.Step();  // start-up: load, then the localization wait
    if (c.consent == Consent::DuringTheLocalizationWait) {
        scene.Consent();
        EXPECT_TRUE(scene.game().ShouldStart) << "a consent during the wait must not start the game over an empty store";
    }
    scene.Step();  // the rebuild
    if (c.consent == Consent::AfterTheRebuild) {
        EXPECT_TRUE(scene.game().ShouldStart);
        // The world is ready by now, so the consent itself starts the game and no further step is
        // needed before the checks.
        scene.Consent();
    }
    EXPECT_EQ(!scene.game().ShouldStart, c.started);
    EXPECT_EQ(scene.saver().GetGameRuns(), c.gameRuns);
    EXPECT_EQ(scene.CurrentScreenName() == "WelcomeScreen", c.welcome);

    // A later launch shows the tutorial half a second after the start; a first launch waits for
    // the welcome screen.
    EXPECT_EQ(TutorialManager::Instance->tutorialShows, 0);
    scene.StepSeconds(0.55f);
    EXPECT_EQ(TutorialManager::Instance->tutorialShows, c.started && !c.firstLaunch ? 1 : 0);
}

// Tests are named by index because test names may not contain the spaces used in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartGate,
    ::testing::Values(GateCase{"later launch, consent stored", false, Consent::AtItsStart, true, 2, false},
                      GateCase{"later launch, consent during the wait", false, Consent::DuringTheLocalizationWait, true, 2, false},
                      GateCase{"later launch, consent after the rebuild", false, Consent::AfterTheRebuild, true, 2, false},
                      GateCase{"later launch, no consent", false, Consent::Never, false, 1, false},
                      GateCase{"first launch, consent at start", true, Consent::AtItsStart, true, 0, true},
                      GateCase{"first launch, consent after the rebuild", true, Consent::AfterTheRebuild, true, 0, true},
                      GateCase{"first launch, no consent", true, Consent::Never, false, 0, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return "Case" + std::to_string(info.index); });

// Consent is in place by default, so two steps reach the welcome screen. Confirming it counts the
// first run, 0 to 1, and opens the controls lesson; the full second stepped afterwards outlasts
// the half-second tutorial delay of later launches.
TEST(GameStartup, TheWelcomeConfirmationStartsTheFirstRun) {
    ManagersScene scene;
    scene.Step(2);
    ASSERT_EQ(scene.CurrentScreenName(), "WelcomeScreen");
    scene.game().CofirmWelcomeMessage();
    EXPECT_EQ(scene.saver().GetGameRuns(), 1);
    EXPECT_EQ(scene.LastReportedDay(), 0);
    EXPECT_TRUE(scene.ui().ControlsTutorialScreen->shown);
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    scene.StepSeconds(1.f);
    EXPECT_EQ(TutorialManager::Instance->tutorialShows, 0);  // the controls lesson starts it instead
}

TEST(GameStartup, LeavingSavesOnlyAfterTheFirstFiveSeconds) {
    struct Case {
        float at;
        int writes;
    };
    // Each case gets a new scene, as the limit is measured from the launch: 3 s is too early to
    // save, 6 s is not.
    for (Case c : {Case{3.f, 0}, Case{6.f, 1}}) {
        ManagersScene scene;
        scene.WriteSlot(0, LaterLaunchSave());
        scene.StepSeconds(c.at);
        // Created after the stepping so that writes made during start-up are not counted.
        engine::LogCapture log;
        scene.world.SetFocus(false);
        EXPECT_EQ(log.Count("Saving data :"), c.writes) << c.at;
        if (c.writes == 0) continue;
        SaveStore written;
        // Reads the slot back from disk rather than the saver's memory, which would hold the
        // values even if nothing had been written.
        ASSERT_TRUE(written.LoadFromText(scene.ReadSlot(DataSaver::GetLastSaveIndex())));
        std::string closeTime;
        float dayTime = 0;
        written.TryGet("PlayerData", "Player", "LastCloseTime", closeTime);
        written.TryGet("PlayerData", "Player", "DayTime", dayTime);
        EXPECT_FALSE(closeTime.empty());
        EXPECT_FLOAT_EQ(dayTime, scene.clock().CurrentTime);
    }
}

TEST(GameStartup, ComingBackShortensThePendingOrdersByTheTimeAway) {
    ManagersScene scene;
    scene.WriteSlot(0, SaveWithOrders());
    OrderedItems items;
    scene.Step();  // loaded; the game was left ten minutes and a second before this run
    // Has to sit between the steps: the load would replace an earlier value, and the rebuild reads
    // this one. 601 s away leaves 700 - 601 = 99 s on the first order, while 300 - 601 is below
    // zero and stops at 0.
    scene.saver().SaveExitTime(DataSaver::Clock::now() - (10min + 1s));
    scene.Step();  // the rebuild applies the time away
    auto& orders = OrdersManager::Instance->orders;
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NEAR(orders.front().remainingOrderTime, 99.f, 0.5f);
    EXPECT_EQ(orders.back().remainingOrderTime, 0.f);
    // Applying the absence moves the close time up to now, so the same minutes cannot be taken off
    // twice.
    EXPECT_LT(std::chrono::abs(DataSaver::Clock::now() - scene.saver().GetLastCloseTime()), 2s);

    // Back after 1.5 s: nothing changes and the close time stays.
    scene.saver().SaveExitTime(DataSaver::Clock::now() - 1500ms);
    std::string before;
    scene.saver().data.TryGet("PlayerData", "Player", "LastCloseTime", before);
    // Regaining focus is the other way the time away gets applied; so short an absence is ignored.
    scene.world.SetFocus(true);
    std::string after;
    scene.saver().data.TryGet("PlayerData", "Player", "LastCloseTime", after);
    EXPECT_EQ(after, before);
    EXPECT_NEAR(orders.front().remainingOrderTime, 99.f, 0.5f);
}

TEST(GameStartup, NothingIsSavedOrShortenedBeforeTheWorldIsRebuilt) {
    ManagersScene scene;
    scene.WriteSlot(0, SaveWithOrders());
    OrderedItems items;
    scene.Step();  // loaded, waiting for localization
    // An hour exceeds both orders, so the final check can only pass if this close time survives
    // everything in between.
    scene.saver().SaveExitTime(DataSaver::Clock::now() - 1h);
    ASSERT_TRUE(scene.saver().IsDataLoaded());
    ASSERT_FALSE(scene.game().IsWorldInitialized());
    engine::LogCapture log;

    // Saving now would overwrite the close time with the present, and applying the absence now
    // would use it up before there are any orders to shorten. Both calls must therefore leave it
    // alone until the world is rebuilt.
    scene.game().SaveOnExit();
    std::string closeTime;
    scene.saver().data.TryGet("PlayerData", "Player", "LastCloseTime", closeTime);
    scene.game().UpdateTimePassed();
    std::string closeAfter;
    scene.saver().data.TryGet("PlayerData", "Player", "LastCloseTime", closeAfter);
    EXPECT_EQ(closeAfter, closeTime);  // the time away is kept for the rebuild

    scene.saver().SaveCistern(0, 1.f, false);
    const float now = engine::Time::time;
    // Moves the game clock past the 30 s interval, so that the unfinished world is the only thing
    // holding the save back. The mark stays set, so the change is delayed rather than lost, and
    // the clock is put back before stepping on.
    engine::Time::time = 40.f;
    scene.saver().Update();
    engine::Time::time = now;
    EXPECT_TRUE(scene.saver().NeedsSave());
    EXPECT_FALSE(log.Contains("Saving data :"));

    scene.Step();  // the rebuild subtracts the hour from both orders
    EXPECT_EQ(OrdersManager::Instance->orders.front().remainingOrderTime, 0.f);
}

TEST(GameStartup, TheDeferredSaveRunsAtMostEvery30GameSeconds) {
    ManagersScene scene;
    scene.WriteSlot(0, LaterLaunchSave());
    scene.StepSeconds(10.f);
    engine::LogCapture log;
    // The wait does not begin at the mark, which would put the save at 40 s. It is due at 30 s:
    // nothing is written at 29.8 s, and one write has happened by 30.1 s.
    scene.saver().SaveCistern(0, 5.f, false);  // marked at 10 s
    scene.StepSeconds(19.8f);
    EXPECT_EQ(log.Count("Saving data :"), 0);
    scene.StepSeconds(0.3f);
    EXPECT_EQ(log.Count("Saving data :"), 1);
    EXPECT_NEAR(scene.saver().LastSaveTime(), 30.f, 0.05f);

    scene.StepSeconds(1.f);
    scene.saver().SaveCistern(0, 6.f, false);  // marked at 31 s
    scene.StepSeconds(14.f);
    scene.saver().IncreaseCheckouts();  // a write at 45 s takes the mark with it...
    EXPECT_FALSE(scene.saver().NeedsSave());
    scene.StepSeconds(5.f);
    // Marked at about 50 s. The next save is due 30 s after the last deferred one, so at 60 s;
    // counting from the checkout's write at 45 s would give 75 s.
    scene.saver().SaveCistern(0, 7.f, false);  // ...and does not delay the next deferred save
    scene.StepSeconds(9.8f);
    // Two so far: the deferred save at 30 s and the checkout's own write.
    EXPECT_EQ(log.Count("Saving data :"), 2);
    scene.StepSeconds(0.3f);
    EXPECT_EQ(log.Count("Saving data :"), 3);
    EXPECT_NEAR(scene.saver().LastSaveTime(), 60.f, 0.05f);
}

TEST(Singletons, ASecondManagerIsDestroyedBeforeItDoesAnyWorkOfItsOwn) {
    DataDirScope dir;
    engine::World world;
    GDPRMain::_onFilledConsentsAction = nullptr;
    // The event is static and may already have listeners, so only the increase is compared.
    const int listeners = DataSaver::OnDataLoaded.Count();
    auto* firstClock = engine::GameObject::Create("Clock A")->AddComponent<GameTimeManager>();
    auto* secondObject = engine::GameObject::Create("Clock B");
    secondObject->AddComponent<GameTimeManager>();
    auto* firstGame = engine::GameObject::Create("Game A")->AddComponent<GameManager>();
    auto installed = GDPRMain::_onFilledConsentsAction.target_type().hash_code();
    engine::GameObject::Create("Game B")->AddComponent<GameManager>();

    EXPECT_EQ(GameTimeManager::Instance.Get(), firstClock);
    EXPECT_EQ(GameManager::Instance.Get(), firstGame);
    EXPECT_EQ(DataSaver::OnDataLoaded.Count(), listeners + 1);  // only the first clock listens
    EXPECT_EQ(GDPRMain::_onFilledConsentsAction.target_type().hash_code(), installed);
    // This reference turns false once the object is destroyed, which makes it safe to ask about
    // after the step; the raw pointer must not be used from then on. The second clock is gone
    // after one step, not at once.
    engine::Ref<engine::GameObject> second(secondObject);
    world.Step(1.f / 60.f);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameTimeManager::Instance.Get(), firstClock);
    // Calling the installed hook sets the flag on the first game manager, so the hook still
    // belongs to that one.
    GDPRMain::_onFilledConsentsAction();
    EXPECT_TRUE(firstGame->GDPRCompleted);
}

}  // namespace

namespace {

// A manager with no behaviour of its own, so the test sees only what the base class does.
class KeptManager : public PersistentSingleton<KeptManager> {
    ENGINE_COMPONENT(KeptManager)
};
ENGINE_REGISTER_COMPONENT(KeptManager);

TEST(Singletons, APersistentManagerSurvivesSceneChangesAndStillRegistersOnce) {
    engine::World world;
    auto* first = engine::GameObject::Create("Kept A");
    auto* keep = first->AddComponent<KeptManager>();
    auto* second = engine::GameObject::Create("Kept B");
    second->AddComponent<KeptManager>();
    EXPECT_TRUE(first->dontDestroyOnLoad());
    EXPECT_EQ(KeptManager::Instance.Get(), keep);
    engine::GameObject::Create("Scenery");
    world.Step(1.f / 60.f);
    // The duplicate was already removed by the step, and this call removes the scenery, so the
    // first object is the one left.
    world.DestroyAllExceptPersistent();
    EXPECT_EQ(KeptManager::Instance.Get(), keep);
    EXPECT_EQ(world.ObjectCount(), 1);
}

TEST(GameStartup, ConsentsChangedFromTheOptionsAreAnnouncedWithoutRestartingServices) {
    ManagersScene scene;
    scene.WriteSlot(0, LaterLaunchSave());
    scene.Step(2);
    std::vector<std::pair<bool, bool>> heard;
    scene.game().OnAnalyticsAdsConsentChanged.Subscribe([&](bool a, bool b) { heard.emplace_back(a, b); });
    // Taken after the game has started, so a second start would show up as a higher count.
    const int runs = scene.saver().GetGameRuns();
    scene.game().ShowGDPRFromOptions();
    EXPECT_TRUE(heard.empty());  // the panel is open; nothing is decided yet
    // The player turns advertising off on the consent panel and confirms.
    auto* consent = engine::GameObject::Find("GDPR")->GetComponent<GDPRMain>();
    ASSERT_NE(consent, nullptr);
    // The event passes on the first two answers only, here true and false.
    consent->HandleConsents(true, false, true);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(scene.saver().GetGameRuns(), runs);
    EXPECT_FALSE(scene.game().ShouldStart);
}

}  // namespace
