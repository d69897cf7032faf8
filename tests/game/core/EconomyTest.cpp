/*
 * Runs the whole managers scene from a written save and checks that money, levels, orders and the
 * day move the saved data and the visible text together. The fixture loads the save and starts the
 * game before a test begins, then tests call the game directly or raise the events that other
 * managers would raise. File writes are counted through log lines, as a difference from an earlier
 * count. Delayed display changes need the scene to be stepped before they can be checked.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/CurrencyCounters.h"
#include "game/ui/StoreLevelView.h"
#include "game/ui/MessageScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/ManagersScene.h"
#include "engine/localization/Localization.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerManager.h"
#include "game/monetisation/AdvertisingManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/ClientManager.h"
#include "game/store/OrdersManager.h"

namespace {

// A started later launch with the example thresholds 5, 15, 30.
class Economy : public ::testing::Test {
protected:
    // The slot has to be written before the first step, which loads it; the second step rebuilds
    // the world and starts the game. The example thresholds are put in last, so the start-up
    // evaluation has already run with the authored ones.
    void SetUp() override {
        // Later expectations build on these values: 7.5 + 12.5 = 20 after a checkout, 7.5 + 150 =
        // 157.5 after a reward, and day 4 becomes day 5.
        scene.WriteSlot(0, SaveText(R"("Dollars": 7.5, "Premium": 3, "GameRuns": 1, "DayTime": 30000.0, "DayNumber": 4, "ShopOpened": true)"));
        // The customer director lives in the customers area, which the managers file does not load.
        scene.world.CreateGameObject("ClientManager")->AddComponent<ClientManager>();
        scene.Step(2);
        ASSERT_FALSE(scene.game().ShouldStart);
        scene.game().checkoutsForLevel = {5, 15, 30};
    }
    // Sets the data directly instead of counting checkouts one by one, so a test can pair a level
    // with a count that normal play would not reach, such as level 0 with 60 checkouts.
    void SetProgress(int level, int checkouts) {
        scene.saver().data.Set("PlayerData", "Player", "StoreLevel", level);
        scene.saver().data.Set("PlayerData", "Player", "Checkouts", checkouts);
    }
    // Counts everything logged since the fixture was made, so compare two readings rather than
    // rely on the absolute number.
    int Writes() const { return log.Count("Saving data :"); }

    ManagersScene scene;
    engine::LogCapture log;
};

// A level is raised when the checkouts reach its threshold, equality included: level 2 goes up at
// exactly 30. Past the list the threshold grows by 15 a level here, giving 45 and 60, and the bar
// then starts from the previous threshold: at level 4 with 50 checkouts it shows (50 - 45) / (60 -
// 45) = 5/15. Level 0 with 60 checkouts gives 60 / 5 = 12, drawn as a full bar, and still gains
// one level only.
TEST_F(Economy, TheStoreLevelFollowsItsThresholdsOneLevelAtATime) {
    struct Case {
        int level, checkouts;
        int levelAfter;
        // The number shown right after the evaluation is the old level plus one, even when the
        // level has just gone up: 2 becomes 3 and the view still says 3, then 4 later.
        int shown;
        float progress;
        int shownLater;  // 0.3 s later, after a level-up (0: no change)
    };
    // A bar shows at most full.
    const Case cases[] = {
        {0, 3, 0, 1, 3.f / 5.f, 0},       {1, 10, 1, 2, 10.f / 15.f, 0},  // the base inside the list is 0
        {2, 30, 3, 3, 1.f, 4},            {3, 40, 3, 4, 10.f / 15.f, 0},  // past the list: 45, base 30
        {4, 50, 4, 5, 5.f / 15.f, 0},     {4, 60, 5, 5, 1.f, 6},          // level 4: 60, base 45
        {0, 60, 1, 1, 12.f, 2},
    };
    for (const Case& c : cases) {
        SetProgress(c.level, c.checkouts);
        const int writes = Writes();
        int raised = 0;
        // The event is static and outlives the loop body, so the handler is taken off again before
        // its counter goes out of scope.
        auto token = GameManager::StoreLevelChanged.Subscribe([&] { ++raised; });
        scene.game().HandleStoreLevelIncrease();
        GameManager::StoreLevelChanged.Unsubscribe(token);
        const bool up = c.levelAfter != c.level;
        EXPECT_EQ(scene.saver().GetStoreLevel(), c.levelAfter) << c.level << "/" << c.checkouts;
        EXPECT_EQ(scene.ui().StoreLevel->lastLevel, c.shown) << c.level << "/" << c.checkouts;
        EXPECT_FLOAT_EQ(scene.ui().StoreLevel->progress->ImageFill->fillAmount(), std::min(c.progress, 1.f)) << c.level << "/" << c.checkouts;
        EXPECT_EQ(Writes() - writes, up ? 1 : 0);
        EXPECT_EQ(raised, up ? 1 : 0);
        // Waits past the 0.3 s after which a level-up changes the view. It runs for unchanged
        // levels too, so no case begins with a change still pending.
        scene.StepSeconds(0.35f);
        if (up) {
            EXPECT_EQ(scene.ui().StoreLevel->lastLevel, c.shownLater);
            // The new bar starts empty, not at the share already earned: 60 checkouts at the new
            // level 1 also show 0 here.
            EXPECT_EQ(scene.ui().StoreLevel->progress->ImageFill->fillAmount(), 0.f);
        }
    }
    EXPECT_EQ(scene.game().GetCheckoutsForLevel(3), 45);
    EXPECT_EQ(scene.game().GetCheckoutsForLevel(4), 60);
}

// Checkout 30 meets the threshold of level 2. The level and the checkout count take one write
// each, which leaves one for the rest of the sale.
TEST_F(Economy, ACheckoutThatRaisesTheLevelWritesThreeFiles) {
    SetProgress(2, 29);
    int done = 0;
    scene.game().OnCheckoutDone.Subscribe([&] { ++done; });
    const int writes = Writes();
    scene.game().OnCheckoutCompleted(12.5f, nullptr);
    EXPECT_EQ(Writes() - writes, 3);
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 20.f);
    EXPECT_FLOAT_EQ(std::stof(scene.ui().CurrencyCounters->Dollars->text()), 20.f);
    EXPECT_EQ(scene.saver().GetCheckouts(), 30);
    EXPECT_EQ(scene.saver().GetStoreLevel(), 3);
    EXPECT_EQ(done, 1);
}

// Does not use the fixture, because the start-up evaluation itself is under test. With 60
// checkouts saved, start-up goes from 0 to 1 only, and the next sale, the 61st, goes from 1 to 2.
TEST(EconomyStartUp, ASaveFarPastItsLevelCatchesUpOneLevelPerEvaluation) {
    ManagersScene fresh;
    fresh.WriteSlot(0, SaveText(R"("Dollars": 1.0, "GameRuns": 1, "StoreLevel": 0, "Checkouts": 60)"));
    fresh.Step(2);  // the start-up evaluates once, with the authored thresholds (first: 5)
    EXPECT_EQ(fresh.saver().GetStoreLevel(), 1);
    fresh.game().OnCheckoutCompleted(1.f, nullptr);
    EXPECT_EQ(fresh.saver().GetStoreLevel(), 2);
}

TEST_F(Economy, RewardedVideosPayByType) {
    OrdersManager::Instance->orders.resize(2);
    struct Case {
        int type, value;
        float dollars;
        int premium;
        std::size_t orders;
    };
    // The rows run on one scene, so each expects the totals left by the rows before it. Dollars go
    // from 7.5 to 157.5 in the first row and stay there; premium goes from 3 to 8 in the third.
    // Reordering the rows changes the expected values.
    const Case cases[] = {
        {1, 150, 157.5f, 3, 2},  // ADDITIONAL_DOLLARS_10
        {1, 0, 157.5f, 3, 2},
        {2, 5, 157.5f, 8, 2},    // ADDITIONAL_PREMIUM_10
        {0, 0, 157.5f, 8, 1},    // SPEED_UP_DEILIVERY: the first order arrives now
        {3, 0, 157.5f, 8, 1},    // fuel and cleaning-fluid speed-ups: nothing pending
        {4, 0, 157.5f, 8, 1},
        {7, 100, 157.5f, 8, 1},  // not a reward type
    };
    for (const Case& c : cases) {
        // The payout arrives the way the advertising manager reports a watched video.
        AdvertisingManager::Instance->OnRewardedShown.Invoke(static_cast<RewardedType>(c.type), c.value);
        EXPECT_FLOAT_EQ(scene.saver().GetDollars(), c.dollars) << c.type;
        EXPECT_EQ(scene.saver().GetPremium(), c.premium) << c.type;
        EXPECT_EQ(std::stoi(scene.ui().CurrencyCounters->PremiumCurrency->text()), c.premium) << c.type;
        EXPECT_EQ(OrdersManager::Instance->orders.size(), c.orders) << c.type;
    }
    // A failed video pays nothing, even for a type that pays when watched.
    AdvertisingManager::Instance->OnRewardedFailure.Invoke(RewardedType::ADDITIONAL_DOLLARS_10);
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 157.5f);
}

TEST_F(Economy, TheDayEndsOnlyOnceTheLastShopperHasLeft) {
    ClientManager& clients = *ClientManager::Instance;
    // An empty pointer is enough here: an entry in the list keeps the day open.
    clients.shoppingClients.push_back(nullptr);
    // Just short of closing, so a tenth of a second of stepping turns the day to Night.
    scene.clock().CurrentTime = 71999.f;
    scene.StepSeconds(0.1f);
    ASSERT_EQ(scene.clock().CurrentDayState, DayStateType::Night);
    EXPECT_FALSE(scene.ui().ActionsScreen->EndDayAction->activeSelf());
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), LocalizationManager::GetLocalizedString("HINT_NO_NEW_CUSTOMERS"));

    // The list is emptied before the event, because the event is what makes the game look at it
    // again.
    clients.shoppingClients.clear();
    clients.OnClientFinished.Invoke(nullptr);
    EXPECT_TRUE(scene.ui().ActionsScreen->EndDayAction->activeSelf());

    scene.game().EndDay();
    EXPECT_FALSE(scene.ui().ActionsScreen->EndDayAction->activeSelf());
    EXPECT_EQ(scene.CurrentScreenName(), "DayEndScreen");
    EXPECT_TRUE(InteractionSystem::Instance->inputLocked);
    // The end screen closes by itself within this time, and the input lock goes with it.
    scene.StepSeconds(0.35f);
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    EXPECT_FALSE(InteractionSystem::Instance->inputLocked);
    EXPECT_EQ(scene.clock().CurrentDayState, DayStateType::Day);
    EXPECT_EQ(scene.saver().GetDayNumber(), 5);
    EXPECT_EQ(scene.LastReportedDay(), 5);  // the new day, not yesterday
}

TEST_F(Economy, TheHintLineSaysWhatTheStoreIsDoing) {
    scene.game().CheckShowMoreProductsInfo(true);
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), LocalizationManager::GetLocalizedString("HINT_ALL_PRODUCTS_SOLD"));  // open, nothing left on the shelves

    scene.saver().SetShopOpen(false);
    // A marker text tells "left alone" from "the same hint written again", which the earlier
    // message could not.
    scene.ui().BottomMessageScreen->ActionName->SetText("unchanged");
    scene.game().CheckShowMoreProductsInfo(true);
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), "unchanged");  // tutorial step 0: still learning
    for (int i = 0; i < 10; ++i) scene.saver().IncreaseTutorialStep();
    scene.game().CheckShowMoreProductsInfo(true);
    EXPECT_EQ(scene.ui().BottomMessageScreen->MainText(), LocalizationManager::GetLocalizedString("HINT_STORE_CLOSED"));
}

// No time is stepped, so this sees the first half of a level-up: the old number, 0 + 1, over a
// full bar.
TEST_F(Economy, TheDeveloperLevelShortcutRaisesTheLevelWithAFullBar) {
    int raised = 0;
    GameManager::StoreLevelChanged.Subscribe(&scene.saver(), [&] { ++raised; });
    scene.game().HackStoreLevel();
    EXPECT_EQ(scene.saver().GetStoreLevel(), 1);
    EXPECT_EQ(scene.ui().StoreLevel->lastLevel, 1);
    EXPECT_EQ(scene.ui().StoreLevel->progress->ImageFill->fillAmount(), 1.f);
    EXPECT_EQ(raised, 1);
    scene.game().SpawnTestFurnitureBox(3);  // an empty catalogue has no such item: nothing happens
}

TEST_F(Economy, MoneyAndPremiumGoThroughTheSaverAndTheCounters) {
    // Asks for more than the 7.5 held: the balance stops at zero instead of going negative.
    scene.game().DecreaseDollars(100.f);
    EXPECT_EQ(scene.saver().GetDollars(), 0.f);
    EXPECT_EQ(std::stof(scene.ui().CurrencyCounters->Dollars->text()), 0.f);
    // Having exactly the price is enough: 3 buys at 3 but not at 4.
    EXPECT_TRUE(scene.game().HasEnoughPremium(3));
    EXPECT_FALSE(scene.game().HasEnoughPremium(4));
    scene.game().DecreasePremium(2);
    EXPECT_EQ(std::stoi(scene.ui().CurrencyCounters->PremiumCurrency->text()), 1);
}

TEST_F(Economy, ThePlayerIsMovedToTheTillAndLocked) {
    auto* spot = engine::GameObject::Create("Till spot")->transform();
    spot->SetPosition({3, 0, 4});
    PlayerManager::Instance->MovePlayerToFixedPosition(spot, true);
    PlayerObject* player = PlayerManager::Instance->PlayerObject();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->inputLocked);
    EXPECT_FALSE(scene.ui().ControlsView->IsVisible());
    // At that speed 3 s covers up to 9 m.
    scene.StepSeconds(3.f);  // the walk to the till takes distance / 3 m/s
    EXPECT_LT(glm::distance(player->transform()->position(), glm::vec3(3, 0, 4)), 1e-3f);
    // With false the call releases the player: the lock goes and the controls return, though the
    // same spot is passed.
    PlayerManager::Instance->MovePlayerToFixedPosition(spot, false);
    EXPECT_FALSE(player->inputLocked);
    EXPECT_TRUE(scene.ui().ControlsView->IsVisible());
}

}  // namespace

namespace {

// The scene is never stepped: making it is enough to initialise the lookup. Locale and tables are
// static, so the made-up table is dropped by the reset at the end and cannot leak into later
// tests. A single argument fills a named slot such as {X}; a list fills {0}, {1} by position.
TEST(Localization, LooksUpTheGamesTableInTheSelectedLanguage) {
    ManagersScene scene;
    ASSERT_TRUE(LocalizationManager::IsInitialized());
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(LocalizationManager::GetLocalizedString("HINT_STORE_OPEN"), "Sklep jest otwarty. Klienci są w drodze.");
    engine::Localization::SetSelectedLocale("en");
    EXPECT_EQ(scene.game().GetLocalizedHint("HINT_STORE_OPEN"), "The store is open. Customers are on their way.");
    // The two argument forms, on a table made for the test.
    engine::Localization::LoadTable("SupermarketLocalization",
                                    "key,en\nHINT_STORE_OPEN,open\nHINT_CANNOT_PLACE,Put it on a {X}\nFUEL,{0} l of {1}\n");
    EXPECT_EQ(LocalizationManager::GetLocalizedString("HINT_CANNOT_PLACE", "Fridge"), "Put it on a Fridge");
    EXPECT_EQ(LocalizationManager::GetLocalizedStringParams("FUEL", {"40", "diesel"}), "40 l of diesel");
    engine::Localization::Reset();
}

}  // namespace
