/*
 * Drives the price editor inside the running game and checks the price it shows, the premium it
 * asks and what confirming or leaving stores. A fixture test first starts the game from save text,
 * then opens the editor on an item, moves the slider and reads the labels. Catalogue changes come
 * before the start and the editor is opened after it. Confirming goes through the real saver, so
 * premium and stored price are read back from there and from the item. The last test calls the
 * premium formula alone, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/SpriteSheet.h"
#include "game/station/FuelType.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/ShopFixture.h"

namespace {

struct PriceFixture : ShopFixture {
    EditPriceScreen& editor() { return *scene.ui().PriceScreen; }
    void Open(ProductData& p) {
        // Goes through the game's own entry point, then lets 0.4 s pass so the screen is up before
        // a test reads it.
        scene.game().ShowPriceChangeLabel(&p);
        pointer.StepSeconds(0.4f);
    }
    // Tests read the labels straight after this without stepping a frame, so the editor has to
    // update them within SetValue.
    void Slide(float v) { editor().Slider->SetValue(v); }
};

// The raw slider value, the price text it must give and the premium for that text.
struct PremiumCase {
    float slider;
    const char* shown;
    int premium;
};

class PricePremium : public PriceFixture, public ::testing::WithParamInterface<PremiumCase> {};

// Market 2.00, reference factor 1.2, multiplier 1, sold at 2.00 so far.
TEST_P(PricePremium, IsReckonedOnTheShownCents) {
    Start(R"("Dollars": 20.0, "Premium": 10, "GameRuns": 1, "Licenses": [0], "ProductPrices": {"1": "2.00"})");
    Open(cat.products[0]);
    // The stored 2.00 lies under the free limit of 2.00 x 1.2 = 2.40.
    EXPECT_EQ(editor().premiumValue, 0);
    Slide(GetParam().slider);
    EXPECT_EQ(editor().Price->text(), GetParam().shown);
    EXPECT_EQ(editor().premiumValue, GetParam().premium);
    EXPECT_EQ(editor().PremiumPrice->text(), "<sprite index=1> " + std::to_string(GetParam().premium));
}

// The amount above 2.40 is doubled and charged in whole units. $2.41 is 0.01 over and costs 1;
// $2.89 gives 0.98 and still costs 1; $2.90 gives 1.00 and already costs 2. The last three values
// fall between cents: 2.899 is charged as $2.90, while 2.894 is charged as $2.89.
INSTANTIATE_TEST_SUITE_P(EditPrice, PricePremium,
                         ::testing::Values(PremiumCase{2.40f, "$2.40", 0}, PremiumCase{2.41f, "$2.41", 1},
                                           PremiumCase{2.90f, "$2.90", 2}, PremiumCase{2.403f, "$2.40", 0},
                                           PremiumCase{2.899f, "$2.90", 2}, PremiumCase{2.894f, "$2.89", 1}));

TEST_F(PriceFixture, OpeningShowsTheItemAndKeepsAPaidPriceFree) {
    cat.products[1].maxPriceFactor = 2.f;
    Start(R"("Dollars": 20.0, "Premium": 10, "GameRuns": 1, "Licenses": [0], "ProductPrices": {"2": "3.00"})");
    Open(cat.products[1]);
    EXPECT_EQ(scene.CurrentScreenName(), "PriceScreen");
    EXPECT_EQ(editor().editedProduct, &cat.products[1]);
    // The stored 3.00 is 1.5 times the market price of 2.00, and that replaces the usual 1.2, so a
    // price already paid for is not charged again. One cent more costs 1.
    EXPECT_FLOAT_EQ(editor().referencePriceFactor, 1.5f);
    // Market price 2.00 times the maxPriceFactor of 2 set before the start.
    EXPECT_FLOAT_EQ(editor().maxValue, 4.f);
    EXPECT_EQ(editor().Price->text(), "$3.00");
    EXPECT_EQ(editor().Cost->text(), "$2");
    EXPECT_TRUE(editor().Cost->gameObject()->activeSelf());
    EXPECT_EQ(editor().Profit->text(), "$1.00");
    EXPECT_EQ(editor().MarketPrice->text(), "MARKET PRICE $2");
    EXPECT_EQ(editor().premiumValue, 0);
    // Captures from here on, so a missing picture is noticed when the premium label is redrawn by
    // the slide.
    engine::LogCapture log;
    Slide(3.01f);
    EXPECT_EQ(editor().premiumValue, 1);
    // The premium shows with its currency's picture.
    EXPECT_EQ(editor().PremiumPrice->text(), "<sprite index=1> 1");
    ASSERT_NE(editor().PremiumPrice->spriteSheet, nullptr);
    EXPECT_NE(editor().PremiumPrice->spriteSheet->Get(1), nullptr);
    EXPECT_FALSE(log.Contains("no inline sprite"));
}

TEST_F(PriceFixture, PlusAndMinusMoveByACentWithinTheBounds) {
    Start(R"("Dollars": 20.0, "Premium": 10, "GameRuns": 1, "Licenses": [0])");
    Open(cat.products[0]);  // never priced: the unit price 1.00 applies
    EXPECT_EQ(editor().Price->text(), "$1.00");
    editor().OnIncreaseClick();
    EXPECT_EQ(editor().Price->text(), "$1.01");
    // 3.00 is this item's upper bound and 0.01 the lower one; a step past either leaves the price
    // as it is.
    Slide(3.f);
    editor().OnIncreaseClick();
    EXPECT_EQ(editor().Price->text(), "$3.00");
    Slide(0.01f);
    editor().OnDecreaseClick();
    EXPECT_EQ(editor().Price->text(), "$0.01");
}

TEST_F(PriceFixture, ConfirmingPaysThePremiumOnceAndStoresTheShownPrice) {
    Start(R"("Dollars": 20.0, "Premium": 3, "GameRuns": 1, "Licenses": [0], "ProductPrices": {"1": "2.00"})");
    Open(cat.products[0]);
    Slide(2.903f);  // $2.90: 2 premium
    // Read after opening, so that only the saves made by confirming are counted.
    const int saves = scene.saver().SaveCounter();
    Tap(engine::GameObject::Find("UI/PriceScreen/Panel/Confirm"));
    EXPECT_EQ(scene.saver().GetPremium(), 1);
    // The slider's 2.903 is not what gets stored; the price is the one shown, rounded to the cent.
    EXPECT_FLOAT_EQ(cat.products[0].MyStorePrice(), 2.90f);
    EXPECT_EQ(scene.saver().SaveCounter(), saves + 1) << "the premium paid and the price go to disk in one save";
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");

    // The paid price is the reference now: confirming it again is free.
    Open(cat.products[0]);
    EXPECT_EQ(editor().premiumValue, 0);
    editor().ConfirmPrice();
    EXPECT_EQ(scene.saver().GetPremium(), 1);
}

TEST_F(PriceFixture, TooLittlePremiumKeepsTheEditorOpenAndChangesNothing) {
    Start(R"("Dollars": 20.0, "Premium": 1, "GameRuns": 1, "Licenses": [0], "ProductPrices": {"1": "2.00"})");
    Open(cat.products[0]);
    // This price costs 2 and the player has 1. Nothing is deducted in part, and the chosen price
    // stays in the editor.
    Slide(2.90f);
    editor().ConfirmPrice();
    scene.Step();
    EXPECT_EQ(scene.saver().GetPremium(), 1);
    EXPECT_FLOAT_EQ(cat.products[0].MyStorePrice(), 2.f);
    EXPECT_EQ(scene.CurrentScreenName(), "PriceScreen");
    EXPECT_EQ(editor().Price->text(), "$2.90");
}

TEST_F(PriceFixture, EscapeLeavesWithoutStoring) {
    Start(R"("Dollars": 20.0, "Premium": 10, "GameRuns": 1, "Licenses": [0], "ProductPrices": {"1": "2.00"})");
    Open(cat.products[0]);
    // 2.20 is under the free limit, so the price staying at 2.00 is due to leaving and not to a
    // lack of premium.
    Slide(2.2f);
    auto& keys = scene.world.GetSystem<engine::InputSystem>().keyboard();
    // Press and release each get a frame of their own, so the game sees the key go down and come
    // up.
    keys.Press(engine::Key::Escape);
    scene.Step();
    keys.Release(engine::Key::Escape);
    scene.Step();
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    EXPECT_FLOAT_EQ(cat.products[0].MyStorePrice(), 2.f);
}

TEST_F(PriceFixture, FuelIsPricedUpToOneAndAHalfTimesItsMarketPriceWithoutACostLine) {
    Start(R"("Dollars": 20.0, "Premium": 10, "GameRuns": 1, "Licenses": [0])");
    // The editor keeps a pointer to this local object, so it has to outlive the editing below.
    FuelType fuel;
    fuel.productId = 0;
    fuel.unitPrice = 1.f;
    fuel.MarketPrice = 2.f;
    fuel.PremiumPriceFactor = 1.1f;
    fuel.SetMyStorePrice(2.f);
    scene.game().ShowPriceChangeLabel(&fuel);
    pointer.StepSeconds(0.4f);
    EXPECT_EQ(editor().editedFuelType, &fuel);
    EXPECT_EQ(editor().editedProduct, nullptr);
    EXPECT_FLOAT_EQ(editor().maxValue, 3.f);
    EXPECT_FALSE(editor().Cost->gameObject()->activeSelf());
    EXPECT_EQ(editor().Profit->text(), "$2.00") << "fuel's profit is its price";
    // The free limit is 2.00 x 1.1 = 2.20, so one cent above it costs 1 and leaves 9 of the 10
    // premium.
    Slide(2.21f);
    EXPECT_EQ(editor().premiumValue, 1);
    editor().ConfirmPrice();
    EXPECT_FLOAT_EQ(fuel.MyStorePrice(), 2.21f);
    EXPECT_EQ(scene.saver().GetPremium(), 9);
}

TEST(EditPriceScreen, AMarketPriceOfZeroChargesNoPremium) {
    // The first argument is the price in cents, so 500 is $5.00.
    EXPECT_EQ(EditPriceScreen::PremiumFor(500, 1.2f, 0.f, 1.f), 0);
    EXPECT_EQ(EditPriceScreen::PremiumFor(241, 1.2f, 2.f, 1.f), 1);
    EXPECT_EQ(EditPriceScreen::PremiumFor(291, 1.2f, 2.f, 2.f), 3);  // 0.51 x 2 x 2 = 2.04
}

}  // namespace
