/*
 * Takes a customer at the till through paying, by cash with change and by card on the terminal.
 * The fixture brings the sale to the point where goods would be scanned, and a test then sets the
 * total, starts a payment and confirms it on the matching panel. What the customer hands over is
 * drawn at random, so cash tests inject the draws just before the payment starts. A successful
 * sale changes the balance and the checkout count and sends the customer away, so a test that goes
 * on must put a new one at the till.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/store/ChangeLabels.h"
#include "game/store/PaymentObject.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/TerminalScreen.h"
#include "game/player/InteractionSystem.h"
#include "tests/game/store/StoreWorld.h"

namespace {

// A customer standing at the till with a sale of `total` scanned, the player serving.
class Payment : public ::testing::Test {
protected:
    // The player takes over the till first, then the customer is queued and linked to it, and the
    // checkout starts last. The shopper is created right at the checkout position, so no walk has
    // to be waited for. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(scene.loaded);
        scene.Step(3);
        till = scene.Till();
        ASSERT_NE(till, nullptr);
        client = scene.Shopper(till->GetCheckoutPosition()->position());
        ASSERT_NE(client, nullptr);
        scene.Step();
        till->InteractionCorrect(InteractionSystem::Instance.Get());
        till->AddToQueue(client);
        client->checkout = till;
        till->StartCheckout(client);
    }
    // Sets the total directly instead of scanning goods. The kind passed here does not bind the
    // payment: the card tests use this helper too and then start a card payment.
    void Scanned(float total) {
        till->currentPayment = total;
        till->UpdateToPay(CheckoutType::Cash);
    }
    float Dollars() { return scene.saver().GetDollars(); }

    StoreWorld scene;
    Checkout* till = nullptr;
    StoreClient* client = nullptr;
};

// The amounts are the smallest multiple of the drawn piece that covers 3.49, plus the extra
// pieces. Entry 1 works in halves: 3.5, and with two more 4.5. Entry 3 works in fives: 5, and with
// two more 15. Entry 0 is the exact sum, while 5 and 6 are a single 50 and 100.
TEST_F(Payment, TheCustomerPaysFromTheTableOfNotesAndCoins) {
    struct Case {
        std::vector<int> draws;  // table entry, then the number of extra pieces
        float paid;
    } cases[] = {{{0}, 3.49f},   {{1, 0}, 3.5f}, {{1, 1}, 4.f}, {{1, 2}, 4.5f}, {{3, 0}, 5.f},
                 {{3, 2}, 15.f}, {{4, 0}, 10.f}, {{5}, 50.f},   {{6}, 100.f}};
    for (const Case& c : cases) {
        // Draws are injected afresh and cleared for each case, so one left over cannot shift the
        // next case.
        engine::Random::InjectInts(c.draws);
        EXPECT_FLOAT_EQ(till->GetCashRecieved(3.49f), c.paid) << c.draws[0];
        engine::Random::ClearInjected();
    }
}

// ConfirmChange answers 0 for an accepted sale, 1 for too little change and 2 for change that
// would cost too much. The draws {3, 0} make the customer hand over 5, so 5 - 3.49 = 1.51 is owed.
// The income is what was received minus what was given: 5 - 2 = 3, or 5 - 20 = -15, which still
// leaves 25 of the 40.
TEST_F(Payment, ChangeIsCheckedAgainstWhatIsOwed) {
    struct Case {
        const char* name;
        float total;
        std::vector<int> cash;
        std::vector<float> change;
        int result;
        float income;  // booked on success
    } cases[] = {
        {"exact money, no change", 3.49f, {0}, {}, 0, 3.49f},
        {"short by a cent", 3.49f, {3, 0}, {1.f, 0.5f}, 1, 0.f},
        {"right change", 3.49f, {3, 0}, {1.f, 0.5f, 0.01f}, 0, 3.49f},
        {"more than owed", 3.49f, {3, 0}, {2.f}, 0, 3.f},
        {"so much the balance would drop below 10", 3.49f, {3, 0}, {50.f, 50.f}, 2, 0.f},
        {"too much, but the balance stays above 10", 3.49f, {3, 0}, {20.f}, 0, -15.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        till->StartCheckout(client);
        Scanned(c.total);
        engine::Random::InjectInts(c.cash);
        till->StartPayment(CheckoutType::Cash);
        engine::Random::ClearInjected();
        EXPECT_TRUE(scene.ui().GiveChangeScreen->IsVisible());
        for (float v : c.change) till->AddMoreChange(nullptr, v);
        // A balance of 40: a sale that loses 95 would leave less than 10.
        scene.game().DecreaseDollars(Dollars() - 40.f);
        // Read after the balance was set to 40, so the differences below hold this sale alone.
        const float before = Dollars();
        const int checkouts = scene.saver().GetCheckouts();
        // Confirms through the panel, as the player does; the till's own answer is asked for
        // further down.
        scene.ui().GiveChangeScreen->CofirmChange();
        scene.Step();
        if (c.result == 0) {
            EXPECT_NEAR(Dollars() - before, c.income, 1e-3f);
            EXPECT_EQ(scene.saver().GetCheckouts(), checkouts + 1);
            scene.StepSeconds(0.5f);
            EXPECT_FALSE(scene.ui().GiveChangeScreen->IsVisible());
            // Confirming again while the panel goes away pays nothing more.
            EXPECT_EQ(till->ConfirmChange(), 0);
            EXPECT_NEAR(Dollars() - before, c.income, 1e-3f);
            // The customer is sent out; put it back for the next case.
            client = scene.Shopper(till->GetCheckoutPosition()->position());
            // The new shopper gets one frame in the world before it joins the queue, as in the
            // set-up.
            scene.Step();
            till->AddToQueue(client);
            client->checkout = till;
        } else {
            // A refused confirmation leaves the sale open and the balance alone, so asking again
            // gives the same code.
            EXPECT_EQ(till->ConfirmChange(), c.result);
            EXPECT_FLOAT_EQ(Dollars(), before);
            EXPECT_EQ(scene.saver().GetCheckouts(), checkouts);
            EXPECT_TRUE(scene.ui().GiveChangeScreen->IsVisible());
            // Empties the tray so that the next case starts from zero, then closes the panel by
            // hand, since a refused sale leaves it open.
            till->ResetChange();
            EXPECT_FLOAT_EQ(till->currentChange, 0.f);
            scene.ui().GiveChangeScreen->Hide();
            scene.StepSeconds(0.5f);
        }
    }
}

// At the till the player reads the total and, while giving change, what was received, what is
// owed and what is on the tray: from where the cashier stands each amount is on screen, tall
// enough to read and above the change panel, which would otherwise hide it.
TEST_F(Payment, TheTillsAmountsCanBeReadFromTheCashiersPlaceOverTheChangePanel) {
    Scanned(3.49f);
    engine::Random::InjectInts({3, 0});
    till->StartPayment(CheckoutType::Cash);
    engine::Random::ClearInjected();
    scene.StepSeconds(2.f);  // the player's walk to the till, the panel's animation
    ASSERT_TRUE(scene.ui().GiveChangeScreen->IsVisible());
    engine::Camera* eye = engine::Camera::main();
    ASSERT_NE(eye, nullptr);
    // Brings the canvas layout up to date before the panel's corners are read.
    engine::Canvas::ForceUpdateCanvases();
    glm::vec2 panel[4];
    scene.ui().GiveChangeScreen->transform()->Find("GiveChangePanel")->GetComponent<engine::RectTransform>()->GetScreenCorners(panel);
    // Corners 1 and 2 are the panel's upper ones, and screen y grows upwards. The higher of them
    // is the line the labels have to clear.
    const float panelTop = std::max(panel[1].y, panel[2].y);
    const float w = static_cast<float>(engine::Camera::screenWidth()), h = static_cast<float>(engine::Camera::screenHeight());
    struct Label {
        const char* name;
        engine::TextLabel3D* label;
    } labels[] = {{"total", till->toPayAmount.Get()},
                  {"received", till->CashPaymentView->Received.Get()},
                  {"change owed", till->CashPaymentView->Change.Get()},
                  {"change given", till->CashPaymentView->Giving.Get()}};
    for (const Label& l : labels) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.label, nullptr);
        // A hidden label still has a position that would pass the checks below, so it has to be
        // active first.
        ASSERT_TRUE(l.label->gameObject()->activeInHierarchy());
        const glm::vec3 at = l.label->transform()->position();
        // Turns the font size into a height in world units: size 10 at scale 1 counts as one unit.
        // Half of it goes above and half below the label's centre.
        const float tall = l.label->fontSize() / 10.f * l.label->transform()->lossyScale().y;
        const glm::vec3 bottom = eye->WorldToScreenPoint(at - glm::vec3(0.f, tall / 2.f, 0.f));
        const glm::vec3 top = eye->WorldToScreenPoint(at + glm::vec3(0.f, tall / 2.f, 0.f));
        // The depth must be positive, as a point behind the camera can still give x and y values
        // that look on screen.
        EXPECT_GT(bottom.z, 0.f) << "behind the cashier";
        EXPECT_GT(bottom.x, 0.f);
        EXPECT_LT(bottom.x, w);
        EXPECT_LT(top.y, h);
        EXPECT_GT(bottom.y, panelTop) << "under the change panel";
        // The text must fill at least a thirtieth of the screen height, which is 36 pixels on a
        // screen 1080 high.
        EXPECT_GE(top.y - bottom.y, h / 30.f) << "too small to read";
    }
}

// A bill of 100 for a total of 0.5 leaves 99.5 to give back. The 199 halves make exactly that,
// still under the limit, so one more piece is allowed. The 5 then takes the tray to 104.5: the
// limit is answered by CanGiveMoreChange, and AddMoreChange itself does not cut the sum.
TEST_F(Payment, TheChangeTrayHoldsAHundredDollarsAtMost) {
    Scanned(0.5f);
    engine::Random::InjectInts({6});
    till->StartPayment(CheckoutType::Cash);
    engine::Random::ClearInjected();
    for (int i = 0; i < 199; ++i) till->AddMoreChange(nullptr, 0.5f);
    EXPECT_TRUE(till->CanGiveMoreChange());
    till->AddMoreChange(nullptr, 5.f);
    EXPECT_NEAR(till->currentChange, 104.5f, 1e-3f);
    EXPECT_FALSE(till->CanGiveMoreChange());
    EXPECT_NEAR(till->requiredChange, 99.5f, 1e-4f);
    // The panel shows what is on the tray in red until it matches.
    EXPECT_EQ(till->CashPaymentView->Giving->text(), "104.50");
    EXPECT_EQ(till->CashPaymentView->Giving->color(), till->CashPaymentView->wrongColor);
}

// The card the player taps travels to the terminal and stays card-sized there.
TEST_F(Payment, ATappedCardLiesOnTheTerminalAtItsOwnSize) {
    Scanned(12.5f);
    engine::GameObject* card = engine::Instantiate(engine::AssetDatabase::LoadPrefab("Prefabs/Customers/CardGold"));
    ASSERT_NE(card, nullptr);
    // Takes the size in world units, so a scale picked up from a new parent at the terminal would
    // show as a difference.
    const glm::vec3 size = card->transform()->lossyScale();
    client->PayByCard(card->transform());
    scene.StepSeconds(0.8f);
    const glm::vec3 now = card->transform()->lossyScale();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(now[axis], size[axis], 1e-3f) << "axis " << axis;
    EXPECT_LT(glm::distance(card->transform()->position(), till->CardPos->position()), 1e-3f);
}

// Types on the terminal one key at a time and confirms right and wrong amounts within a single
// sale. A refused amount leaves the terminal open, and the next try goes on from the text still
// shown.
TEST_F(Payment, TheCardTerminalTakesOnlyTheTotal) {
    Scanned(12.5f);
    till->StartPayment(CheckoutType::Card);
    TerminalScreen& terminal = *scene.ui().TerminalScreen;
    ASSERT_TRUE(terminal.IsVisible());
    EXPECT_EQ(terminal.currentValue, "");

    struct Key {
        TerminalButtonType type;
        int number;
    };
    auto type = [&](std::initializer_list<Key> keys) {
        for (Key k : keys) terminal.HandleButton(k.type, k.number);
    };
    using T = TerminalButtonType;
    type({{T::DOT, 0}, {T::DOT, 0}, {T::NUMBER, 5}});
    // A second dot is ignored, so the amount still reads.
    EXPECT_EQ(terminal.currentValue, ".5");
    // Kept for the whole test: the refused tries must leave the balance here, and the accepted one
    // must add 12.5 to it.
    const float before = Dollars();
    terminal.ConfirmPayment();
    EXPECT_TRUE(terminal.IsVisible());
    EXPECT_EQ(scene.ui().BottomMessageScreen->ActionName->text(), LocalizationManager::GetLocalizedString("HINT_WRONG_PAYMENT"));

    // Three backspaces for two characters: the one on the empty text does nothing.
    type({{T::BACKSPACE, 0}, {T::BACKSPACE, 0}, {T::BACKSPACE, 0}});
    EXPECT_EQ(terminal.currentValue, "");
    // Seven characters are the most the terminal takes, so the 8 is ignored.
    type({{T::NUMBER, 1}, {T::NUMBER, 2}, {T::NUMBER, 3}, {T::NUMBER, 4}, {T::NUMBER, 5}, {T::NUMBER, 6}, {T::NUMBER, 7},
          {T::NUMBER, 8}});
    EXPECT_EQ(terminal.currentValue, "1234567");
    EXPECT_EQ(till->TerminalValue->text(), "1234567");
    for (int i = 0; i < 7; ++i) type({{T::BACKSPACE, 0}});

    // Not a number at all: the player is told, nothing is paid.
    terminal.ConfirmPayment();
    EXPECT_TRUE(terminal.IsVisible());
    EXPECT_FLOAT_EQ(Dollars(), before);

    type({{T::NUMBER, 1}, {T::NUMBER, 2}, {T::DOT, 0}, {T::NUMBER, 5}});
    // The terminal shows the amount as typed, without filling it up to two decimals as the till's
    // display does.
    EXPECT_EQ(terminal.Payment->text(), "$ 12.5");
    terminal.ConfirmPayment();
    EXPECT_NEAR(Dollars() - before, 12.5f, 1e-4f);
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(terminal.IsVisible());
    // The total stays on the display for a second after the sale.
    EXPECT_EQ(till->toPayAmount->text(), "$12.50");
    // Now 1.1 s have passed since the sale, just over the second the total stays.
    scene.StepSeconds(0.6f);
    EXPECT_EQ(till->toPayAmount->text(), "$0.00");
}

TEST_F(Payment, ADoubleTapOnTheMoneyPaysOnce) {
    // Cash has to come first: the customer chooses the kind by the number of checkouts done, and
    // the loop only checks that choice.
    for (CheckoutType kind : {CheckoutType::Cash, CheckoutType::Card}) {
        SCOPED_TRACE(kind == CheckoutType::Cash ? "cash" : "card");
        Scanned(4.f);
        // The second checkout of a save pays by card.
        client->StartPayment();
        ASSERT_EQ(client->currentCheckoutType, kind);
        PaymentObject* money = client->MoneyPos->GetComponentInChildren<PaymentObject>();
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->PaymentType, kind);
        int done = 0;
        // Counts finished sales. The handler refers to a local of this round, so it is
        // unsubscribed before the round ends.
        auto token = scene.game().OnCheckoutDone.Subscribe([&] { ++done; });
        // Entry 0 pays the exact 4, so the cash sale can be confirmed with an empty tray.
        engine::Random::InjectInts({0});
        // Both taps come in the same frame, with no step between them to let the first one take
        // effect elsewhere.
        money->OnInteraction(InteractionSystem::Instance.Get());
        money->OnInteraction(InteractionSystem::Instance.Get());
        EXPECT_FALSE(money->CanInteract);
        engine::Random::ClearInjected();
        if (kind == CheckoutType::Cash) {
            scene.ui().GiveChangeScreen->CofirmChange();
        } else {
            scene.ui().TerminalScreen->HandleButton(TerminalButtonType::NUMBER, 4);
            scene.ui().TerminalScreen->ConfirmPayment();
            // Tapping and confirming once more after the sale must not finish it a second time.
            money->OnInteraction(InteractionSystem::Instance.Get());
            scene.ui().TerminalScreen->ConfirmPayment();
        }
        scene.Step();
        EXPECT_EQ(done, 1);
        scene.game().OnCheckoutDone.Unsubscribe(token);
        // Lets the finished sale play out before the next customer takes the place at the till.
        scene.StepSeconds(1.f);
        client = scene.Shopper(till->GetCheckoutPosition()->position());
        scene.Step();
        till->AddToQueue(client);
        client->checkout = till;
        till->StartCheckout(client);
    }
}

}  // namespace
