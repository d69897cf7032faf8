/*
 * Drives the shop through its interface and checks prices, carts, licences, sections, tabs and
 * scrolling against what the saver and the managers then hold. The ShopFixture tests call Start
 * with saved player values, usually open the computer, act by tap or by direct call, and compare
 * labels, balance and orders; a few plain tests need no scene. Screen changes take time, so some
 * is stepped before visibility is read. Culture and locale are global, so a test that changes one
 * puts it back at its end.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/Localization.h"
#include "game/core/LocalizationManager.h"
#include "game/store/StoreCart.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/BuyableListView.h"
#include "game/ui/CartControll.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/LicenseRowProduct.h"
#include "game/ui/LicenseStoreEntry.h"
#include "game/ui/SectionBuyEntry.h"
#include "engine/text/Culture.h"
#include "game/ui/ShopFixture.h"
#include "game/ui/ShopText.h"
#include "game/ui/StoreView.h"

namespace {

// Three cards fill a row and a row begun counts whole, at 424 each plus 80 of padding: 3 items
// make 504, a fourth starts a second row for 928, and 7 need three rows, 1352. No items leave the
// padding alone.
TEST(StoreView, GridHeightIsRowsOfThreePlusPadding) {
    StoreView view;
    struct Case {
        int items;
        float height;
    };
    for (Case c : {Case{0, 80.f}, Case{1, 504.f}, Case{3, 504.f}, Case{4, 928.f}, Case{7, 3 * 424.f + 80.f}})
        EXPECT_FLOAT_EQ(view.CalculateHeight(c.items), c.height) << c.items;
}

// Dollars drops trailing zeros and Dollars2 keeps two places, so 750 shows as $750 or $750.00. The
// culture changes the decimal separator, not the sign's place. As a float, 0.005 is stored
// slightly below its value and still has to round up to $0.01.
TEST(ShopText, PricesShowAtMostTwoDecimalsInThePlayersCulture) {
    struct Case {
        const char* culture;
        float value;
        const char* shown;
        const char* shown2;
    };
    for (Case c : {Case{"en-US", 1.2f * 12.f, "$14.4", "$14.40"}, Case{"pl-PL", 1.2f * 12.f, "$14,4", "$14,40"},
                   Case{"en-US", 750.f, "$750", "$750.00"}, Case{"en-US", 0.005f, "$0.01", "$0.01"}}) {
        engine::Culture::SetCurrent(c.culture);
        EXPECT_EQ(ShopText::Dollars(c.value), c.shown) << c.culture << " " << c.value;
        EXPECT_EQ(ShopText::Dollars2(c.value), c.shown2) << c.culture << " " << c.value;
    }
    engine::Culture::ResetToDevice();
}

TEST_F(ShopFixture, TheComputerListsEveryItemWithLockedAndUnlockedCards) {
    Start();
    OpenComputer();
    EXPECT_EQ(scene.CurrentScreenName(), "ShopScreen");
    ASSERT_EQ(products().Entries().size(), 5u);
    ASSERT_EQ(shop().FurnitureStoreView->Entries().size(), 2u);
    ASSERT_EQ(shop().LicenseStoreView->Entries().size(), 2u);
    ASSERT_EQ(shop().SectionsView->updatables.size(), 3u);

    ProductEntry* owned = Card(products(), &cat.products[0]);
    ProductEntry* locked = Card(products(), &cat.products[3]);
    ASSERT_TRUE(owned && locked);
    EXPECT_FALSE(owned->LockedView->activeSelf());
    EXPECT_EQ(owned->ProductName->text(), LocalizationManager::GetLocalizedString("Cereal"));
    EXPECT_EQ(owned->ProductProducer->text(), "Chokipik");
    EXPECT_EQ(owned->UnitPrice->text(), "$1");
    EXPECT_EQ(owned->TotalPrice->text(), "$12");
    EXPECT_EQ(owned->BoxAmount->text(), "12");
    EXPECT_TRUE(locked->LockedView->activeSelf());
    // Licences are numbered from one on screen: id 1 shows as 2.
    EXPECT_EQ(locked->LockedInfo->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_LICENSE") + " 2");

    // The grid grew by its rows once: 5 products are two rows.
    EXPECT_FLOAT_EQ(products().ContentCotainer->rect().height, 2 * 424.f + 80.f);
}

TEST_F(ShopFixture, AmountsStayAtOneBoxOrMoreAndLinesMergeInTheCartFooter) {
    Start();
    OpenComputer();
    ProductEntry* cereal = Card(products(), &cat.products[0]);
    ProductEntry* milk = Card(products(), &cat.products[1]);
    engine::GameObject* card = cereal->gameObject();
    Tap(Child(card, "Minus"));
    EXPECT_EQ(cereal->currentAmount, 1) << "a line of no boxes would hold up the deliveries after it";
    Tap(Child(card, "Plus"));
    Tap(Child(card, "Plus"));
    EXPECT_EQ(cereal->CurrentAmount->text(), "3");
    EXPECT_EQ(cereal->TotalPrice->text(), "$36");
    // Adding leaves the card's amount as it is, so two taps put in 3 boxes each. Both go on the
    // one cereal line, giving 6, and the milk makes a second line.
    Tap(Child(card, "AddToCart"));
    Tap(Child(card, "AddToCart"));
    Tap(Child(milk->gameObject(), "AddToCart"));
    StoreCart* cart = ProductManager::Instance->GetStoreCart();
    ASSERT_EQ(cart->entries.size(), 2u);
    EXPECT_EQ(cart->entries[0].amount, 6);
    CartControll& footer = *products().Cart;
    EXPECT_EQ(footer.Amount->text(), "7");
    EXPECT_EQ(footer.Price->text(), "$96.00");  // 6 x $12 + 1 x $24

    Tap(Child(footer.gameObject(), "Clear"));
    EXPECT_EQ(footer.Amount->text(), "0");
    EXPECT_TRUE(ProductManager::Instance->GetStoreCart()->entries.empty());
}

// One balance and the outcome expected of it. The dollars are text because they are pasted into
// the saved player values.
struct BuyCase {
    const char* what;
    const char* dollars;
    bool bought;
};

class CartBuy : public ShopFixture, public ::testing::WithParamInterface<BuyCase> {};

// Buys 8 boxes of cereal and one fridge for exactly $100. Success must take the money, place the
// orders, count one purchase and leave the shop; refusal must change none of these and keep the
// cart.
TEST_P(CartBuy, NeedsTheTotalWithinTheBalance) {
    const BuyCase& c = GetParam();
    // Changed before Start, so the lists are built with this price.
    cat.furniture[1].unitPrice = 4.f;
    Start(std::string(R"("GameRuns": 1, "Licenses": [0], "Dollars": )") + c.dollars);
    OpenComputer();
    ProductEntry* cereal = Card(products(), &cat.products[0]);
    for (int i = 0; i < 7; ++i) Tap(Child(cereal->gameObject(), "Plus"));  // 8 boxes of $12 = $96
    Tap(Child(cereal->gameObject(), "AddToCart"));
    ProductEntry* fridge = Card(*shop().FurnitureStoreView, &cat.furniture[1]);
    fridge->AddToCart();  // $4 more: $100
    const float before = Dollars();
    engine::LogCapture log;
    Tap(Child(products().Cart->gameObject(), "Buy"));
    if (c.bought) {
        EXPECT_FLOAT_EQ(Dollars(), before - 100.f);
        // One order for each cart line, however many boxes it holds: 9 boxes, 2 orders.
        EXPECT_EQ(OrdersManager::Instance->orders.size(), 2u);
        EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
        EXPECT_EQ(scene.saver().GetOrdersDone(), 1);
    } else {
        EXPECT_FLOAT_EQ(Dollars(), before);
        EXPECT_TRUE(OrdersManager::Instance->orders.empty());
        EXPECT_EQ(scene.CurrentScreenName(), "ShopScreen");
        EXPECT_EQ(ProductManager::Instance->GetStoreCart()->GetProductsCount(), 9) << "the cart stays";
        EXPECT_EQ(scene.saver().GetOrdersDone(), 0);
    }
}

// The pair sits on either side of the limit: a balance equal to the total buys and ends at zero,
// one cent less is refused.
INSTANTIATE_TEST_SUITE_P(Shop, CartBuy,
                         ::testing::Values(BuyCase{"exactly enough", "100.0", true}, BuyCase{"a cent short", "99.99", false}));

TEST_F(ShopFixture, AnEmptyCartClosesTheShopWithoutCountingAPurchase) {
    Start();
    OpenComputer();
    Tap(Child(products().Cart->gameObject(), "Buy"));
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    EXPECT_EQ(scene.saver().GetOrdersDone(), 0);
    EXPECT_FLOAT_EQ(Dollars(), 200.f);
}

// The box added in the first visit must be gone in the second, from both the cart and its footer
// label. The test does not tell whether closing or opening empties it.
TEST_F(ShopFixture, AReopenedShopStartsWithAnEmptyCart) {
    Start();
    OpenComputer();
    Card(products(), &cat.products[0])->AddToCart();
    shop().Close();
    pointer.StepSeconds(0.5f);
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    OpenComputer();
    EXPECT_EQ(ProductManager::Instance->GetStoreCart()->GetProductsCount(), 0);
    EXPECT_EQ(products().Cart->Amount->text(), "0");
}

// OnPlus raises the unlocked card to 2 boxes, and the locale change puts it back to 1. The locked
// card's amount is set by hand to 4 and must survive, which shows that the reset skips locked
// cards while their text is still translated.
TEST_F(ShopFixture, ALanguageChangeResetsUnlockedCardsAndRelocalizes) {
    Start();
    OpenComputer();
    ProductEntry* cereal = Card(products(), &cat.products[0]);
    ProductEntry* locked = Card(products(), &cat.products[3]);
    cereal->OnPlus();
    locked->currentAmount = 4;
    engine::Localization::SetSelectedLocale("pl");
    scene.Step();
    EXPECT_EQ(cereal->currentAmount, 1);
    EXPECT_EQ(locked->currentAmount, 4);
    EXPECT_EQ(locked->LockedInfo->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_LICENSE") + " 2");
    // The line above looks its text up in the current locale and would also pass if the language
    // had not changed; the literal Polish text proves the locale took effect.
    EXPECT_EQ(LocalizationManager::GetLocalizedString("UI_REQUIRED_LICENSE"), "Wymagana licencja");
    engine::Localization::SetSelectedLocale("en");
}

TEST_F(ShopFixture, EscapeAndTheCloseButtonLeaveTheComputer) {
    Start();
    OpenComputer();
    scene.world.GetSystem<engine::InputSystem>().keyboard().Press(engine::Key::Escape);
    scene.Step();
    scene.world.GetSystem<engine::InputSystem>().keyboard().Release(engine::Key::Escape);
    pointer.StepSeconds(0.5f);
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    EXPECT_FALSE(shop().IsVisible());

    OpenComputer();
    Tap(engine::GameObject::Find("UI/ShopScreen/Content/CloseButton"));
    pointer.StepSeconds(0.5f);
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
}

// A long catalogue: the open grid has the cards of the rows in view (and one more row); the mouse
// wheel and a finger dragged over a card scroll it, the rows coming into view get their cards, in
// catalogue order, and the drag presses nothing.
TEST_F(ShopFixture, ALongGridMakesItsCardsAsTheyScrollIntoView) {
    Start();
    // Sized once and never grown, because the list below keeps pointers to its elements.
    std::vector<ProductData> many(60);
    std::vector<ProductData*> list;
    for (int i = 0; i < 60; ++i) {
        many[size_t(i)] = cat.products[size_t(i % 5)];
        many[size_t(i)].productId = 100 + i;
        list.push_back(&many[size_t(i)]);
    }
    shop().InitStoreProducts(list);
    OpenComputer();
    // Compares only the cards made so far with the start of the list, so it holds for a partly
    // filled grid: card 0 against item 0, and so on.
    auto shownInOrder = [&] {
        std::vector<BaseProductEntry*> cards = products().Entries();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->currentProduct != list[i]) return false;
        return true;
    };
    const size_t opened = products().Entries().size();
    EXPECT_EQ(products().Products().size(), 60u);
    EXPECT_GE(opened, 6u) << "the two rows in view";
    EXPECT_LE(opened, 12u);
    EXPECT_TRUE(shownInOrder());
    // 60 items are 20 rows, 8560 in height, reserved before their cards exist so that the scroll
    // range is right from the start.
    EXPECT_FLOAT_EQ(products().ContentCotainer->rect().height, 20 * 424.f + 80.f) << "as tall as every row";

    // A finger dragged upwards over a card scrolls the grid and adds nothing to the cart.
    engine::GameObject* card = products().Entries()[1]->gameObject();
    const float y0 = products().ContentCotainer->anchoredPosition().y;
    // The drag starts on the AddToCart button, where a press taken for a tap would add a box, and
    // ends above the card after ten even moves.
    glm::vec2 from = PointerDriver::PointIn(Child(card, "AddToCart")), to = PointerDriver::PointIn(card, {0.5f, 1.9f});
    pointer.Down(from);
    for (int i = 1; i <= 10; ++i) pointer.Move(from + (to - from) * (float(i) / 10.f));
    pointer.Up(to);
    pointer.StepSeconds(0.3f);
    EXPECT_GT(products().ContentCotainer->anchoredPosition().y, y0 + 300.f);
    EXPECT_EQ(ProductManager::Instance->GetStoreCart()->GetProductsCount(), 0);
    EXPECT_GT(products().Entries().size(), opened);

    // The wheel over the grid goes on to the end: every item has its card, in order.
    engine::Mouse& mouse = scene.world.GetSystem<engine::InputSystem>().mouse();
    mouse.SetPosition(PointerDriver::PointIn(products().gameObject()));
    // The cap of 200 notches ends the loop when the grid does not scroll; the count after it then
    // fails instead of the test hanging.
    for (int notch = 0; notch < 200 && products().Entries().size() < 60; ++notch) {
        mouse.Scroll({0.f, -1.f});
        scene.Step();
    }
    EXPECT_EQ(products().Entries().size(), 60u);
    EXPECT_TRUE(shownInOrder());

    // Shown again, the grid is back at its top with the cards it made.
    shop().Close();
    OpenComputer();
    EXPECT_FLOAT_EQ(products().ContentCotainer->anchoredPosition().y, 0.f);
    EXPECT_EQ(products().Entries().size(), 60u);
    // The products belong to this test body and are gone before the fixture is torn down, so the
    // shop must let go of them here.
    shop().InitStoreProducts({});
}

// Opened over the game, the bank is the shop screen shown on tab 2 with hideOnlyMe set:
// ActionsScreen stays the current screen and closing hides the shop alone. The flag must be
// cleared on closing, since a later visit from the computer replaces the current screen as usual.
TEST_F(ShopFixture, TheBankOpensAsAnOverlayThatClosesItselfOnly) {
    Start();
    scene.ui().ShowInGame();
    scene.ui().ShowBankScreen();
    pointer.StepSeconds(0.5f);
    EXPECT_TRUE(shop().IsVisible());
    EXPECT_TRUE(shop().hideOnlyMe);
    EXPECT_EQ(shop().togs->onIndex(), 2);
    EXPECT_TRUE(shop().BankPage->IsVisible()) << "the bank tab shows the bank's page";
    EXPECT_EQ(scene.CurrentScreenName(), "ActionsScreen");
    shop().Close();
    pointer.StepSeconds(0.5f);
    EXPECT_FALSE(shop().IsVisible());
    EXPECT_TRUE(shop().BankPage->IsHidden()) << "the bank's page went with the shop";
    EXPECT_FALSE(shop().hideOnlyMe);
    EXPECT_TRUE(scene.ui().ActionsScreen->IsVisible());

    // From the computer, the bank button only changes the tab.
    OpenComputer();
    EXPECT_EQ(shop().togs->onIndex(), 0);
    scene.ui().ShowBankScreen();
    EXPECT_FALSE(shop().hideOnlyMe);
    EXPECT_EQ(shop().togs->onIndex(), 2);
    scene.ui().ShowComputerScreen();
    EXPECT_EQ(shop().togs->onIndex(), 0);
}

// The bank tab is one of the computer's tabs: leaving it for another tab takes its page down, so
// the store or the expansion page is not left under the bank's.
TEST_F(ShopFixture, LeavingTheBankTabForAnotherTabTakesTheBankPageDown) {
    Start();
    // Each round opens and closes the shop itself, so the second tab starts from the same state as
    // the first.
    for (const char* other : {"Content/MainTabs/StoreTab", "Content/MainTabs/ExpansionTab"}) {
        SCOPED_TRACE(other);
        OpenComputer();
        Tap(shop().transform()->Find("Content/MainTabs/BankTab")->gameObject());
        pointer.StepSeconds(0.5f);
        ASSERT_EQ(shop().togs->onIndex(), 2);
        ASSERT_TRUE(shop().BankPage->IsVisible());
        Tap(shop().transform()->Find(other)->gameObject());
        pointer.StepSeconds(0.5f);
        EXPECT_NE(shop().togs->onIndex(), 2);
        EXPECT_TRUE(shop().BankPage->IsHidden()) << "the bank's page stays up over " << other;
        EXPECT_TRUE(shop().IsVisible());
        shop().Close();
        pointer.StepSeconds(0.5f);
    }
}

// Entries and types are matched by position: 10 with 1 and 20 with 2 give 11 and 22. The third
// entry has no type, so it is skipped and both counts are logged.
TEST(ShopScreen, StationLevelEntriesPairUpToTheShorterList) {
    std::vector<int> entries{10, 20, 30};
    std::vector<int> types{1, 2};
    std::vector<int> got;
    engine::LogCapture log;
    ShopScreen::PairEntries("fuel entries", entries, types, [&](int e, int t) { got.push_back(e + t); });
    EXPECT_EQ(got, (std::vector<int>{11, 22}));
    EXPECT_TRUE(log.Contains("fuel entries: 3 entries for 2 types"));
}

// ------------------------------------------------------------------------------ licences ---

LicenseStoreEntry* LicenceCard(ShopFixture& f, int index) {
    return dynamic_cast<LicenseStoreEntry*>(f.shop().LicenseStoreView->Entries()[size_t(index)]);
}

// The player's level of 1 is short of licence 1's, yet its buy button is shown; the refusal comes
// when it is pressed. An owned licence shows the owned mark in place of the button.
TEST_F(ShopFixture, LicenceCardsShowTheirItemsLevelAndState) {
    Start(R"("Dollars": 200.0, "GameRuns": 1, "Licenses": [0], "StoreLevel": 1)");
    OpenComputer();
    LicenseStoreEntry* owned = LicenceCard(*this, 0);
    LicenseStoreEntry* forSale = LicenceCard(*this, 1);
    EXPECT_EQ(owned->ProductName->text(), LocalizationManager::GetLocalizedString("UI_LICENSE") + " 1");
    EXPECT_TRUE(owned->OwnedObject->activeSelf());
    EXPECT_FALSE(owned->BuyButton->activeSelf());
    EXPECT_EQ(forSale->RequiredLevel->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_STORE_LEVEL") + " 3");
    ASSERT_EQ(forSale->productsRows.size(), 2u);
    EXPECT_EQ(forSale->productsRows[0]->ProductName->text(),
              "<color=#0B6FFF>Chokipik</color> " + LocalizationManager::GetLocalizedString("Milk"));
    EXPECT_TRUE(forSale->BuyButton->activeSelf());

    engine::Localization::SetSelectedLocale("pl");
    scene.Step();
    EXPECT_EQ(forSale->productsRows.size(), 2u) << "a language change fills the rows again, it makes none";
    EXPECT_EQ(forSale->ProductsParent->transform()->childCount(), 2);
    engine::Localization::SetSelectedLocale("en");
}

// The player text is the whole set of saved values, since a case varies both money and level;
// dollarsAfter is the balance expected afterwards, unchanged when the sale is refused.
struct LicenceCase {
    const char* what;
    const char* player;
    bool bought;
    float dollarsAfter;
};

class LicenceBuy : public ShopFixture, public ::testing::WithParamInterface<LicenceCase> {};

// Product 4 comes with licence 1 and so must unlock exactly when the sale goes through, while
// product 1, under the licence already owned, stays open in every case.
TEST_P(LicenceBuy, NeedsTheMoneyAndTheLevelAndUnlocksOnlyItsProducts) {
    const LicenceCase& c = GetParam();
    Start(c.player);
    OpenComputer();
    Tap(engine::GameObject::Find("UI/ShopScreen/Content/StorePage/SubTabs/LicencesTab"));
    pointer.StepSeconds(0.4f);
    LicenseStoreEntry* card = LicenceCard(*this, 1);
    int bought = 0;
    ProductManager::Instance->OnNewLicenseBought.Subscribe(&scene.saver(), [&](ProductLicenseData*) { ++bought; });
    Tap(card->BuyButton.Get());
    EXPECT_FLOAT_EQ(Dollars(), c.dollarsAfter);
    EXPECT_EQ(cat.licences[1].IsUnlocked(), c.bought);
    EXPECT_EQ(bought, c.bought ? 1 : 0);
    EXPECT_EQ(card->OwnedObject->activeSelf(), c.bought);
    EXPECT_EQ(Card(products(), &cat.products[3])->LockedView->activeSelf(), !c.bought);
    EXPECT_FALSE(Card(products(), &cat.products[0])->LockedView->activeSelf());
}

// The first case has money to spare and fails on level alone; the other two meet the level and
// differ by a cent around the $50 price.
INSTANTIATE_TEST_SUITE_P(
    Shop, LicenceBuy,
    ::testing::Values(LicenceCase{"level 1 is below the level 3 it needs", R"("Dollars": 200.0, "GameRuns": 1, "Licenses": [0], "StoreLevel": 1)", false, 200.f},
                      LicenceCase{"the exact price at the level", R"("Dollars": 50.0, "GameRuns": 1, "Licenses": [0], "StoreLevel": 2)", true, 0.f},
                      LicenceCase{"a cent short", R"("Dollars": 49.99, "GameRuns": 1, "Licenses": [0], "StoreLevel": 2)", false, 49.99f}));

// Money and level would both allow the sale, so the unchanged balance can only come from the
// licence being owned.
TEST_F(ShopFixture, AnOwnedLicenceIsNotSoldTwice) {
    Start(R"("Dollars": 200.0, "GameRuns": 1, "Licenses": [0, 1], "StoreLevel": 5)");
    OpenComputer();
    LicenceCard(*this, 1)->AddToCart();  // its button is hidden; the operation itself refuses too
    EXPECT_FLOAT_EQ(Dollars(), 200.f);
}

// ------------------------------------------------------------------------------ sections ---

SectionBuyEntry* Row(ShopFixture& f, int index) {
    return dynamic_cast<SectionBuyEntry*>(f.shop().SectionsView->updatables[size_t(index)]);
}

// The saved StoreEnlargments is the number of sections owned, and a section can be bought only
// when that number equals its place: 0 for the first, 1 for the second. Hence the third is refused
// at 0 and the first, bought already, is refused at 1.
TEST_F(ShopFixture, SectionsAreBoughtInOrderAndTheirConditionsColoured) {
    Start(R"("Dollars": 2000.0, "GameRuns": 1, "Licenses": [0], "StoreLevel": 1, "StoreEnlargments": 0)");
    OpenComputer();
    SectionBuyEntry* first = Row(*this, 0);
    SectionBuyEntry* second = Row(*this, 1);
    SectionBuyEntry* third = Row(*this, 2);
    EXPECT_EQ(first->RequiredSection->text(), "");
    EXPECT_EQ(second->RequiredSection->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_SECTION") + " 1");
    EXPECT_EQ(second->RequiredSection->color, second->notOwnedColor);
    EXPECT_EQ(first->RequiredLevel->color, first->ownedColor);
    EXPECT_EQ(first->Price->text(), "$750");

    third->BuySection();  // section 2 needs sections 0 and 1
    EXPECT_FLOAT_EQ(Dollars(), 2000.f);
    EXPECT_EQ(scene.saver().GetStoreEnlargements(), 0);

    first->BuySection();
    EXPECT_FLOAT_EQ(Dollars(), 1250.f);
    EXPECT_EQ(scene.saver().GetStoreEnlargements(), 1);
    EXPECT_TRUE(first->owned->activeSelf());
    EXPECT_FALSE(first->notOwned->activeSelf());

    // An owned row does not buy the next section at its price.
    first->BuySection();
    EXPECT_FLOAT_EQ(Dollars(), 1250.f);
    EXPECT_EQ(scene.saver().GetStoreEnlargements(), 1);

    // The next row's condition turns green when the shop is shown again.
    EXPECT_EQ(second->RequiredSection->color, second->notOwnedColor);
    shop().Close();
    OpenComputer();
    EXPECT_EQ(second->RequiredSection->color, second->ownedColor);
}

// Every purchase takes the money and gives the item in one save, so the newest slot never holds a
// charge without what it paid for.
TEST_F(ShopFixture, EachPurchaseReachesTheDiskInOneSave) {
    Start(R"("Dollars": 2000.0, "GameRuns": 1, "Licenses": [0], "StoreLevel": 2)");
    OpenComputer();
    struct Case {
        const char* what;
        std::function<void()> buy;
        std::function<bool()> got;
    };
    // The cases run in turn on one game and add up: $48 for the cart, $50 for the licence and $750
    // for the section, within the starting $2000. Level 2 satisfies the licence and the section.
    const Case cases[] = {
        {"a cart of two lines",
         [&] {
             ProductManager::Instance->AddToCart(&cat.products[0], 2);
             ProductManager::Instance->AddToCart(&cat.products[1], 1);
             ASSERT_TRUE(ProductManager::Instance->BuyCurrentCart());
         },
         [&] { return OrdersManager::Instance->orders.size() == 2u && scene.saver().GetOrdersDone() == 1; }},
        {"a licence", [&] { LicenceCard(*this, 1)->AddToCart(); }, [&] { return cat.licences[1].IsUnlocked(); }},
        {"a section",
         [&] { dynamic_cast<SectionBuyEntry*>(shop().SectionsView->updatables[0])->BuySection(); },
         [&] { return scene.saver().GetStoreEnlargements() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float dollars = Dollars();
        const int saves = scene.saver().SaveCounter();
        c.buy();
        EXPECT_LT(Dollars(), dollars);
        EXPECT_TRUE(c.got());
        EXPECT_EQ(scene.saver().SaveCounter(), saves + 1);
    }
    // Outside a purchase every change is written at once, as before.
    const int saves = scene.saver().SaveCounter();
    scene.saver().IncreaseDollars(1.f);
    scene.saver().IncreaseDollars(1.f);
    EXPECT_EQ(scene.saver().SaveCounter(), saves + 2);
}

// The fixture has already filled the list with three sections. After a fill with one, both the
// list of rows and the children under the parent are counted, since a stale row object could
// remain under the parent though the list is right. The step gives replaced rows a frame to go.
TEST_F(ShopFixture, ASecondListFillReplacesTheOldRows) {
    Start();
    BuyableListView& list = *shop().SectionsView;
    const int before = list.ProductParent->transform()->childCount();
    shop().InitSections({&cat.sections[0]});
    scene.Step();
    EXPECT_EQ(list.updatables.size(), 1u);
    EXPECT_EQ(list.ProductParent->transform()->childCount(), 1) << "rows of the first fill were left behind (" << before << ")";
}

}  // namespace
