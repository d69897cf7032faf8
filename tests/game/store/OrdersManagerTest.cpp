/*
 * Checks how ordered goods count down and arrive, with the whole game scene running rather than
 * the order manager alone. A test writes a save, lets the scene load it, queues cart lines and
 * then steps time. It reads the result from the remaining times, from the log messages of a
 * delivery and from the delivery panel. Waits come from the shared random source, so a test either
 * injects the exact draws or fixes the seed. The order manager is reached through a global
 * instance, which is why the pending lines are emptied after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/ManagersScene.h"
#include "game/store/OrdersManager.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/ProductManager.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/NextDeliveryScreen.h"

namespace {

// A later launch with `doneOrders` carts bought before and no pending order.
std::string SaveWithDoneOrders(int doneOrders) {
    // With CurrentOrders at 0 the save needs no OrdersList. DoneOrders is the one value that
    // varies here, and it sets the longest wait a new line can draw.
    return R"({"PlayerData": {"Player": {"Dollars": 50.0, "GameRuns": 1, "Premium": 10, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 0}},
        "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
        "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": )" +
           std::to_string(doneOrders) + "}}}";
}

struct OrdersFixture : ::testing::Test {
    // The whole game: the orders need the store's catalogue and delivery spot.
    ManagersScene scene{true, true, "Scenes/Main.scene.json"};
    // Cart lines are built from the address of this product, so it has to outlive the pending
    // orders.
    ProductData cereal;

    // The slot must be written before the steps, because the scene reads it while stepping. The
    // assertion at the end leaves only this helper when it fails; the calling test still runs on.
    void Start(int doneOrders = 0) {
        cereal.productId = 3;
        scene.WriteSlot(0, SaveWithDoneOrders(doneOrders));
        scene.Step(2);  // loaded and rebuilt
        ASSERT_TRUE(scene.game().IsWorldInitialized());
    }
    // This body runs before the members are destroyed, so the pending lines are cleared while the
    // product they refer to still exists. Injected draws are dropped so that they cannot reach a
    // later test.
    ~OrdersFixture() override {
        engine::Random::ClearInjected();
        if (OrdersManager::Instance) OrdersManager::Instance->orders.clear();
    }
    OrdersManager& orders() { return *OrdersManager::Instance; }
    // Makes one cart line per number, all of the same product; the number is the count of boxes in
    // that line.
    std::vector<CartEntry> Lines(std::vector<int> boxes) {
        std::vector<CartEntry> out;
        for (int b : boxes) out.emplace_back(&cereal, b);
        return out;
    }
    // Gives the time left until each pending line arrives, counted from now in queue order. The
    // wait of a single line is therefore the difference between two neighbours.
    std::vector<float> Times() {
        std::vector<float> out;
        for (const CartEntry& o : orders().orders) out.push_back(o.remainingOrderTime);
        return out;
    }
};

// With no carts done the upper wait is min(5 + 30 * 0, 180) = 5, so the range shrinks to exactly 5
// s and nothing has to be injected. The lines fall due at 5 and 5 + 5 = 10, whatever their box
// counts.
TEST_F(OrdersFixture, TheFirstCartEverArrivesAfterFiveSecondsALineAfterTheOther) {
    Start(0);
    orders().AddOrders(Lines({1, 2}));
    EXPECT_EQ(Times(), (std::vector<float>{5.f, 10.f}));
    // Compares addresses: the caller gets the pending line itself, not a copy of it.
    ASSERT_EQ(orders().GetFirstOrder(), &orders().orders.front());
}

TEST_F(OrdersFixture, ANewCartQueuesBehindTheLastPendingLine) {
    Start(3);
    orders().AddOrders(Lines({1}));
    // Overwrites the random wait of the first cart with a known one. The injection follows that
    // cart, so its draw cannot use up the 7 and the 9; the new lines then fall due at 20 + 7 = 27
    // and 27 + 9 = 36.
    orders().orders.front().SetOrderTime(20.f);
    engine::Random::InjectFloats({7.f, 9.f});
    orders().AddOrders(Lines({1, 1}));
    EXPECT_EQ(Times(), (std::vector<float>{20.f, 27.f, 36.f}));
}

// Pairs a number of finished carts with the longest wait it should give, for example 2 carts with
// 5 + 30 * 2 = 65 s.
struct WaitCase {
    int doneOrders;
    float upper;
};

class OrderWaits : public OrdersFixture, public ::testing::WithParamInterface<WaitCase> {};

// Each line waits a uniform 5 s to min(5 + 30 n, 180) s after the line before it.
TEST_P(OrderWaits, StayBetweenFiveSecondsAndTheUpperWait) {
    Start(GetParam().doneOrders);
    // The fixed seed makes the sample, and so the outcome of the checks on both ends, the same on
    // every run.
    engine::Random::InitState(11);
    orders().AddOrders(Lines(std::vector<int>(400, 1)));
    std::vector<float> t = Times();
    // Starting prev at 0 makes the first line's wait count from now; the other waits are gaps
    // between running totals.
    float least = 1e9f, most = 0.f, prev = 0.f;
    for (float v : t) {
        least = std::min(least, v - prev);
        most = std::max(most, v - prev);
        prev = v;
    }
    const float upper = GetParam().upper;
    EXPECT_GE(least, 5.f - 1e-3f);
    EXPECT_LE(most, upper + 1e-3f);
    // Both ends must be approached to within 5% of the range. For an upper wait of 65 s the
    // longest must reach 62 and the shortest must be 8 or less, which 400 uniform draws
    // practically never miss.
    EXPECT_GE(most, upper - (upper - 5.f) * 0.05f) << "the upper wait is reached";
    EXPECT_LE(least, 5.f + (upper - 5.f) * 0.05f) << "the least wait is reached";
}

// The cases sit around the cap: 5 carts give 155 s, 6 would give 185 and are cut to 180, and 40
// stay there. With 0 carts both ends are 5 s.
INSTANTIATE_TEST_SUITE_P(OrdersManager, OrderWaits,
                         ::testing::Values(WaitCase{0, 5.f}, WaitCase{2, 65.f}, WaitCase{5, 155.f}, WaitCase{6, 180.f},
                                           WaitCase{40, 180.f}));

TEST_F(OrdersFixture, EachTickTakesOneSecondOffAndDeliversWhatIsDue) {
    Start(0);
    // Injected draws are used as they are, even below the usual 5 s, which lets a line fall due
    // between two ticks.
    engine::Random::InjectFloats({2.5f, 7.5f});
    orders().AddOrders(Lines({3, 1}));  // due at 2.5 and 10
    engine::LogCapture log;
    scene.StepSeconds(1.05f);  // the first tick comes on the first frame after more than 1 s
    EXPECT_EQ(Times(), (std::vector<float>{1.5f, 9.f}));
    scene.StepSeconds(1.05f);
    EXPECT_EQ(Times(), (std::vector<float>{0.5f, 8.f}));
    EXPECT_FALSE(log.Contains("Spawning ordered products"));
    scene.StepSeconds(1.05f);  // 0.5 s left before the tick: delivered
    EXPECT_EQ(Times(), (std::vector<float>{7.f}));
    EXPECT_EQ(log.Count("Spawning ordered products"), 1);
    EXPECT_TRUE(log.Contains("Saving data :")) << "a delivery writes the file";
    // Reads the save back: the delivered line is gone from it and the pending one is kept.
    ASSERT_EQ(scene.saver().LoadOrders().size(), 1u);
}

TEST_F(OrdersFixture, TheCountdownRunsAtNightAndWithNothingPendingTicksDoNothing) {
    Start(0);
    engine::LogCapture log;
    scene.StepSeconds(3.f);
    EXPECT_FALSE(log.Contains("Spawning ordered products"));
    EXPECT_FALSE(log.Contains("Saving orders"));
    // Night begins before the order is placed, so its whole countdown runs at night. The 5 s wait
    // fits into 6.2 s with room for ticks that come slightly more than 1 s apart.
    scene.clock().ChangeDayState(DayStateType::Night, false);
    orders().AddOrders(Lines({1}));
    scene.StepSeconds(6.2f);
    EXPECT_TRUE(orders().orders.empty());
}

TEST_F(OrdersFixture, TimeAwayShortensEveryLineAndTheNextTickDeliversTheDueOnes) {
    Start(0);
    engine::Random::InjectFloats({120.f, 1080.f});
    orders().AddOrders(Lines({1, 1}));  // due in 2 and 20 minutes
    // Only shortens the times and stops at zero: 120 - 600 becomes 0 and 1200 - 600 becomes 600.
    // Both lines stay pending, and the delivery is left to the next tick.
    orders().UpdateOrders(600.f);       // ten minutes away
    EXPECT_EQ(Times(), (std::vector<float>{0.f, 600.f}));
    engine::LogCapture log;
    scene.StepSeconds(1.05f);
    EXPECT_EQ(Times(), (std::vector<float>{599.f}));
    EXPECT_EQ(log.Count("Spawning ordered products"), 1);
}

TEST_F(OrdersFixture, SpeedUpDeliversTheFirstLineNowAndKeepsTheOthersTimes) {
    Start(0);
    engine::Random::InjectFloats({50.f, 10.f});
    orders().AddOrders(Lines({2, 1}));
    engine::LogCapture log;
    // The lines are due at 50 and 60. The reward delivers the first at once, while the second
    // keeps its 60 s instead of moving up by the time saved.
    scene.game().OnRewardedSuccess(RewardedType::SPEED_UP_DEILIVERY, 0);
    EXPECT_EQ(Times(), (std::vector<float>{60.f}));
    EXPECT_EQ(log.Count("Spawning ordered products"), 1);
    EXPECT_TRUE(log.Contains("Saving data :"));

    // Empties the queue directly and then the log, so that messages from the delivery above cannot
    // count against the empty case.
    orders().orders.clear();
    log.Clear();
    orders().SpeedUpCurrentOrder();  // nothing pending: nothing happens
    EXPECT_FALSE(log.Contains("Spawning ordered products"));
    EXPECT_FALSE(log.Contains("Saving"));
}

// Holds the premium balance before the purchase and whether it is enough for the speed-up.
struct PremiumCase {
    int premium;
    bool delivered;
};

class PremiumSpeedUp : public OrdersFixture, public ::testing::WithParamInterface<PremiumCase> {};

// 50 s left costs 2 premium units on the delivery panel.
TEST_P(PremiumSpeedUp, DeliversOnlyWhenThePremiumCoversIt) {
    Start(0);
    // Adds the difference to the loaded balance, which may be negative, so the test starts at
    // exactly the case's amount.
    scene.game().IncreasePremium(GetParam().premium - scene.saver().GetPremium());
    engine::Random::InjectFloats({50.5f});
    orders().AddOrders(Lines({1}));
    scene.StepSeconds(1.05f);  // the panel shows 49.5 s
    NextDeliveryScreen& panel = *scene.ui().DeliveryScreen;
    EXPECT_EQ(panel.premiumVal, 2);
    engine::LogCapture log;
    panel.SpeedUpPremium();
    EXPECT_EQ(orders().orders.empty(), GetParam().delivered);
    EXPECT_EQ(log.Count("Spawning ordered products"), GetParam().delivered ? 1 : 0);
    // A purchase takes the price of 2 and a refusal takes nothing: a balance of 2 ends at 0, a
    // balance of 1 stays at 1.
    EXPECT_EQ(scene.saver().GetPremium(), GetParam().delivered ? GetParam().premium - 2 : GetParam().premium);
}

INSTANTIATE_TEST_SUITE_P(OrdersManager, PremiumSpeedUp, ::testing::Values(PremiumCase{2, true}, PremiumCase{1, false}));

// The panel tells orders apart by their line: after a delivery the next line must read as a new
// order, so its speed-up buttons come back.
TEST_F(OrdersFixture, TheLineAfterADeliveryShowsOnThePanelAsANewOrder) {
    Start(0);
    // The lines are due at 1.5 and 41.5 s, so the first tick leaves 0.5 s on the first line and
    // the second tick delivers it.
    engine::Random::InjectFloats({1.5f, 40.f});
    orders().AddOrders(Lines({1, 1}));
    NextDeliveryScreen& panel = *scene.ui().DeliveryScreen;
    scene.StepSeconds(1.05f);
    scene.StepSeconds(1.05f);  // the first line is delivered: the buttons go
    ASSERT_EQ(orders().orders.size(), 1u);
    EXPECT_FALSE(panel.premiumSpeed->activeSelf());
    scene.StepSeconds(1.05f);  // the next tick hands the panel the second line
    EXPECT_EQ(panel.currentOrder, &orders().orders.front());
    EXPECT_TRUE(panel.premiumSpeed->activeSelf());
    EXPECT_TRUE(panel.advertSpeed->activeSelf());
}

// The catalogue is replaced before the scene steps, because saved lines are matched to items while
// loading. Product 1 and furniture 2 are the only known items, and productType decides which of
// the two lists an id is looked up in.
TEST_F(OrdersFixture, SavedLinesThatCannotBeDeliveredAreDroppedAndHugeOnesCut) {
    ProductData one;
    one.productId = 1;
    ProductLicenseData licence;
    licence.licensedProducts = {&one};
    FurnitureData shelf;
    shelf.productId = 2;
    ProductManager::Instance->LicensedProducts = {&licence};
    ProductManager::Instance->BuildProductMap();
    FurnitureManager::Instance->AllFurnitureData = {&shelf};
    scene.WriteSlot(0, R"({"PlayerData": {"Player": {"Dollars": 50.0, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 0, "GameRuns": 1}},
        "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
        "Orders": {"Orders": {"CurrentOrders": 6, "DoneOrders": 1}, "OrdersList": {
            "Order_0": {"$type": "CartEntry", "productType": 0, "productId": 1, "remainingOrderTime": -4.0, "amount": 1},
            "Order_1": {"$type": "CartEntry", "productType": 0, "productId": 1, "remainingOrderTime": 30.0, "amount": 0},
            "Order_2": {"$type": "CartEntry", "productType": 0, "productId": 1, "remainingOrderTime": 40.0, "amount": 5000000},
            "Order_3": {"$type": "CartEntry", "productType": 1, "productId": 2, "remainingOrderTime": 50.0, "amount": 2},
            "Order_4": {"$type": "CartEntry", "productType": 0, "productId": 2, "remainingOrderTime": 60.0, "amount": 2},
            "Order_5": {"$type": "CartEntry", "productType": 1, "productId": 77, "remainingOrderTime": 70.0, "amount": 2}}}})");
    // Order_0 has a negative time and Order_1 no boxes, so both are dropped. Order_4 asks for a
    // product with the furniture's id and Order_5 for id 77, which gives the two unknown item
    // messages. Order_2 stays with its amount cut, and Order_3 stays as it is.
    engine::LogCapture log;
    scene.Step(2);
    EXPECT_EQ(Times(), (std::vector<float>{40.f, 50.f}));
    EXPECT_EQ(orders().orders.front().amount, OrdersManager::kMaxSavedBoxes);
    EXPECT_EQ(orders().orders.back().Product(), &shelf);
    EXPECT_TRUE(log.Contains("Has loaded orders :2"));
    EXPECT_EQ(log.Count("Dropping saved order of unknown item"), 2);
    // The items are locals that die when the test returns, while the managers live on, so the
    // pointers to them must be removed here.
    orders().orders.clear();
    ProductManager::Instance->LicensedProducts.clear();
    ProductManager::Instance->BuildProductMap();
    FurnitureManager::Instance->AllFurnitureData.clear();
}

}  // namespace
