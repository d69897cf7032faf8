/*
 * Checks the refuelling minigame first as plain arithmetic and then as a game played on its
 * screen. The tables cover how a price wish becomes a target price, and how that price becomes a
 * target and a maximum amount. In the played tests Start fixes the random wish and opens the game,
 * HoldUntil presses the refuel button while the scene steps, and the finish button sends a
 * FinishContext to the callback, which stores it in finishes. The save sets petrol at 2.00 a unit,
 * so amounts are half the price.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/station/StationScene.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/MainUIManager.h"

namespace {

// The worth of the cistern is fill times unitPrice; price is the target expected from that worth
// and the wish.
struct TargetCase {
    const char* what;
    float fill, unitPrice;
    int wish;
    float price;
};

class FuelingTarget : public ::testing::TestWithParam<TargetCase> {};

// 250 units at 2 are worth 500, so the wish of 70 wins. 32.4 units at 2.99 are worth 96.876, which
// is cut to 90 and stays below the wish of 100. A worth of 37 or of 0 is raised to 50, even though
// the cistern cannot cover it; SetTarget handles that shortage later.
TEST_P(FuelingTarget, IsTheSmallerOfTheCisternsWorthAndTheWishButAtLeastFifty) {
    const TargetCase& c = GetParam();
    EXPECT_FLOAT_EQ(FuelingMinigameManager::TargetPriceFor(c.fill, c.unitPrice, c.wish), c.price) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FuelingTarget,
                         ::testing::Values(TargetCase{"worth 37, wish 80", 37.f, 1.f, 80, 50.f},
                                           TargetCase{"worth 500, wish 70", 250.f, 2.f, 70, 70.f},
                                           TargetCase{"worth 96.9 cut to 90", 32.4f, 2.99f, 100, 90.f},
                                           TargetCase{"empty cistern", 0.f, 2.99f, 60, 50.f}),
                         [](const auto& info) { return std::to_string(info.index); });

// The first three values go into SetTarget, and the last three are what the manager must hold
// afterwards.
struct AmountCase {
    const char* what;
    float targetPrice, unitPrice, fill;
    float targetAmount, maxAmount, cappedPrice;
};

class FuelingAmounts : public ::testing::TestWithParam<AmountCase> {};

// The cistern bounds both the target and the maximum: nothing is poured that is not there.
TEST_P(FuelingAmounts, TargetAndMaximumStayWithinTheCistern) {
    const AmountCase& c = GetParam();
    // No scene is needed: SetTarget works from its three arguments alone.
    FuelingMinigameManager m;
    // 60 / 2.99 is 20.067, kept as 20.07, and the maximum lies ten units above it at 30.07. Both
    // are then limited by the fill. When the fill of 12 limits the target, the price is lowered to
    // match, 12 * 2.99 = 35.88; otherwise the price stays as given.
    m.SetTarget(c.targetPrice, c.unitPrice, c.fill);
    EXPECT_FLOAT_EQ(m.TargetFuelAmount, c.targetAmount) << c.what;
    EXPECT_FLOAT_EQ(m.MaxFuelAmount, c.maxAmount) << c.what;
    EXPECT_FLOAT_EQ(m.TargetFuelPrice, c.cappedPrice) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FuelingAmounts,
                         ::testing::Values(AmountCase{"plenty", 60.f, 2.99f, 500.f, 20.07f, 30.07f, 60.f},
                                           AmountCase{"room for less than the extra ten", 60.f, 2.99f, 25.f, 20.07f, 25.f, 60.f},
                                           AmountCase{"less than the target", 50.f, 2.99f, 12.f, 12.f, 12.f, 35.88f},
                                           AmountCase{"target exactly the fill", 50.f, 2.f, 25.f, 25.f, 25.f, 50.f}),
                         [](const auto& info) { return std::to_string(info.index); });

// The argument is the amount still missing, and each limit belongs to the faster side: exactly 5
// is full speed and exactly 2.5 is still half. Below 1 the factor is a tenth, which makes it
// possible to stop close to the wish.
TEST(FuelingMinigame, StepFactorSlowsNearTheTarget) {
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(5.f), 1.f);
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(4.99f), 0.5f);
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(2.49f), 0.25f);
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(1.f), 0.25f);
    EXPECT_FLOAT_EQ(FuelingMinigameManager::StepFactor(0.99f), 0.1f);
    // The hold works the other way round: the longer the button is held, the faster it pours, from
    // a quarter up to full speed.
    EXPECT_FLOAT_EQ(FuelingScreen::HoldMultiplier(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(FuelingScreen::HoldMultiplier(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(FuelingScreen::HoldMultiplier(2.5f), 1.f);
}

// The running game over the default scene: the screen opens, the button is held and the result
// reaches the car's completion.
class FuelingPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The level is put into the save text here, so a derived fixture has to change
        // cisternLevel before calling this SetUp.
        s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "Cisterns": {"0": ")" + cisternLevel +
                                          R"("}, "FuelTypesPrices": {"0": "2.00"})"));
        s.Launch();
        ASSERT_NE(FuelingMinigameManager::Instance.Get(), nullptr);
        screen = GameManager::Instance->mainUIManager->FuelingScreen.Get();
        ASSERT_NE(screen, nullptr);
    }
    FuelingMinigameManager& game() { return *FuelingMinigameManager::Instance; }
    void Start(int wishTens) {
        // The wish is drawn in tens, so an injected 7 becomes 70 dollars. It must be injected
        // before StartNew, which draws it.
        engine::Random::InjectInts({wishTens});
        game().StartNew(nullptr, s.Petrol(), [this](const FuelingMinigameManager::FinishContext& f) {
            finishes.push_back(f);
        });
        // One step lets the screen react to the new game before a test looks at it.
        s.Step();
    }
    // Holds the refuel button until the amount reaches `amount` (or the time runs out).
    void HoldUntil(float amount, float seconds = 60.f) {
        screen->RefuelButtonClick();
        // The wait also ends when the screen drops the hold by itself, as it does at the maximum,
        // so callers check the amount to learn which end was reached.
        s.StepUntil([&] { return game().FueledAmount >= amount || !screen->isHolding; }, seconds);
        screen->RefuelButtonUp();
    }

    std::string cisternLevel = "500";
    StationScene s;
    FuelingScreen* screen = nullptr;
    std::vector<FuelingMinigameManager::FinishContext> finishes;
};

TEST_F(FuelingPlay, OpensWithTheRequestAndFillsToTheWish) {
    Start(7);
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_FLOAT_EQ(game().TargetFuelPrice, 70.f);
    // 70 dollars at 2.00 a unit.
    EXPECT_FLOAT_EQ(game().TargetFuelAmount, 35.f);
    EXPECT_EQ(screen->infoLabel->text().find("70.00") != std::string::npos, true) << screen->infoLabel->text();
    EXPECT_EQ(screen->fuelTypeNameLabel->text(), s.Petrol()->LocalizedName());

    HoldUntil(35.f);
    // Just past the target the pour pauses once.
    EXPECT_TRUE(game().stop);
    // The amount may lie slightly past 35, since pouring moves in steps, so the pause is measured
    // from the real value.
    const float atPause = game().FueledAmount;
    screen->RefuelButtonClick();
    // 0.2 s lies inside the pause, and the further 0.3 s below brings the total to 0.5 s, past its
    // end. Pressing the button again does not shorten the pause.
    s.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(game().FueledAmount, atPause) << "paused for 0.3 s";
    s.StepSeconds(0.3f);
    screen->RefuelButtonUp();
    EXPECT_GT(game().FueledAmount, atPause) << "pours again after the pause";
    EXPECT_FALSE(game().stop);
    // The invariant culture fixes the decimal point, so the comparison does not depend on the
    // selected language.
    EXPECT_EQ(screen->priceLabel->text(), engine::NumberFormat::Format(game().GetFueledAmountPrice(), "0.00", engine::Culture::Invariant()));

    screen->FinishButtonClick();
    ASSERT_EQ(finishes.size(), 1u);
    // The context reports the price that was asked for, not the poured one, so the receiver can
    // compare the two.
    EXPECT_FLOAT_EQ(finishes[0].TargetFuelPrice, 70.f);
    EXPECT_FLOAT_EQ(finishes[0].DoneFuelAmount, game().FueledAmount);
    EXPECT_NEAR(finishes[0].DoneFuelPrice, game().FueledAmount * 2.f, 1e-4f);
}

TEST_F(FuelingPlay, FinishingAtOnceReportsNothingPouredAndOnlyOnce) {
    Start(5);
    screen->FinishButtonClick();
    // The second press comes in the same frame and the third one step later, which covers a double
    // click as well as a late press.
    screen->FinishButtonClick();
    s.Step();
    screen->FinishButtonClick();
    ASSERT_EQ(finishes.size(), 1u) << "a second press while the screen hides must not settle the car again";
    EXPECT_FLOAT_EQ(finishes[0].DoneFuelPrice, 0.f);
    EXPECT_FLOAT_EQ(finishes[0].TargetFuelPrice, 50.f);
}

TEST_F(FuelingPlay, OverTheWishWarnsAndStopsAtTheMaximumWithoutOvershooting) {
    Start(5);  // 50 dollars: 25 units, at most 35
    // 1000 is out of reach, so this hold is meant to end at the maximum and not at a requested
    // amount.
    HoldUntil(1000.f);
    EXPECT_FALSE(screen->isHolding) << "the maximum ends the hold";
    EXPECT_FALSE(screen->refuelButton->activeSelf()) << "only the finish button remains";
    EXPECT_FLOAT_EQ(game().FueledAmount, game().MaxFuelAmount);
    EXPECT_FLOAT_EQ(game().MaxFuelAmount, 35.f);
    EXPECT_TRUE(screen->warningShown);
    EXPECT_TRUE(screen->bumpedWhileTargetAmount);
    // The label still names the 50 dollars but is no longer the ordinary request text, so the
    // warning has replaced it.
    EXPECT_NE(screen->infoLabel->text().find("50.00"), std::string::npos);
    EXPECT_NE(screen->infoLabel->text(), LocalizationManager::GetLocalizedStringParams("UI_FILL_UP_INFO", {"50.00"}));

    screen->FinishButtonClick();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_FLOAT_EQ(finishes[0].DoneFuelAmount, 35.f);

    // The next fueling opens afresh.
    Start(5);
    // The last game left the button hidden and both flags set, so this start must reset all of
    // them.
    EXPECT_TRUE(screen->refuelButton->activeSelf());
    EXPECT_FALSE(screen->warningShown);
    EXPECT_FALSE(screen->bumpedWhileTargetAmount);
    EXPECT_FLOAT_EQ(game().FueledAmount, 0.f);
}

// The same game over a cistern that holds only 12 units.
class FuelingLowCistern : public FuelingPlay {
protected:
    void SetUp() override {
        cisternLevel = "12";
        FuelingPlay::SetUp();
    }
};

TEST_F(FuelingLowCistern, NeverPoursMoreThanTheCisternHolds) {
    Start(8);  // worth 24 dollars: the client still asks for 50, but only 12 units exist
    // 50 dollars would be 25 units. The target falls to the 12 that exist, the ten extra units are
    // not granted, and the price becomes 12 * 2 = 24.
    EXPECT_FLOAT_EQ(game().TargetFuelAmount, 12.f);
    EXPECT_FLOAT_EQ(game().MaxFuelAmount, 12.f);
    EXPECT_FLOAT_EQ(game().TargetFuelPrice, 24.f);
    HoldUntil(1000.f);
    EXPECT_FLOAT_EQ(game().FueledAmount, 12.f);
    screen->FinishButtonClick();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_FLOAT_EQ(finishes[0].DoneFuelPrice, 24.f);
}

}  // namespace
