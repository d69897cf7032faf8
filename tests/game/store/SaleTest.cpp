/*
 * Follows one customer's sale at a till: products land on the counter, each scan adds to the
 * amount to pay, and a confirmed payment reaches the balance, the checkout count and the save
 * files. The fixture queues a shopper and starts its checkout, so every test begins with a client
 * being served and no player at the till. The tests then call the till directly instead of
 * tapping, and step the scene where a result needs time to show.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel3D.h"
#include "game/player/InteractionSystem.h"
#include "game/store/PaymentObject.h"
#include "game/store/ShopProduct.h"
#include "tests/game/store/StoreWorld.h"

namespace {

// A customer at the counter of the default till with products taken at known prices.
class Sale : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assert in SetUp keeps the test body from running, so the tests may use till and
        // client without checking them again.
        ASSERT_TRUE(scene.loaded);
        scene.Step(3);
        till = scene.Till();
        ASSERT_NE(till, nullptr);
        client = scene.Shopper(till->GetCheckoutPosition()->position());
        ASSERT_NE(client, nullptr);
        scene.Step();
        till->AddToQueue(client);
        client->checkout = till;
        till->StartCheckout(client);
    }
    // Sets the price on the product itself, so the expected sums don't depend on the store's price
    // list. The product starts inactive, and putting it on the counter has to activate it again.
    ShopProduct* Product(float price) {
        engine::GameObject* g = scene.world.CreateGameObject("Product");
        g->SetLayer(6);
        g->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.2f, 0.1f});
        auto* p = g->AddComponent<ShopProduct>();
        p->currentPrice = price;
        p->canInteractWithoutAim = true;
        g->SetActive(false);  // stowed in the customer's bag
        return p;
    }

    StoreWorld scene;
    Checkout* till = nullptr;
    StoreClient* client = nullptr;
};

TEST_F(Sale, ProductsLandOnTheCounterAndEachScanAddsItsPriceOnce) {
    std::vector<ShopProduct*> products;
    for (int i = 0; i < 10; ++i) products.push_back(Product(i == 0 ? 1.99f : i == 1 ? 3.5f : 1.f));
    for (ShopProduct* p : products) till->AddProductToCheckout(p);
    EXPECT_EQ(till->checkoutedProducts.size(), 10u);
    // Eight spots: the ninth and tenth share the last one.
    EXPECT_EQ(till->currentProductPos, 7);
    // Products take time to reach the counter, so parents and the active state are read only after
    // this wait. The spot index above is already final without it.
    scene.StepSeconds(0.7f);
    EXPECT_EQ(products[9]->transform()->parent(), till->productPositions[7].Get());
    EXPECT_EQ(products[8]->transform()->parent(), till->productPositions[7].Get());
    EXPECT_EQ(products[3]->transform()->parent(), till->productPositions[3].Get());
    EXPECT_TRUE(products[0]->gameObject()->activeSelf());
    // The player is not at the till: the products wait, untappable.
    EXPECT_FALSE(products[0]->CanInteract);

    till->OnProductScanned(products[0]);
    // The repeated scan must add nothing: 1.99 + 3.50 = 5.49, where counting the first product
    // twice would give 7.48.
    till->OnProductScanned(products[0]);
    till->OnProductScanned(products[1]);
    EXPECT_NEAR(till->currentPayment, 5.49f, 1e-4f);
    EXPECT_EQ(till->toPayAmount->text(), "$5.49");
    // A product that is not on this counter changes nothing.
    ShopProduct* stranger = Product(9.f);
    till->OnProductScanned(stranger);
    EXPECT_NEAR(till->currentPayment, 5.49f, 1e-4f);

    // The eight products left cost 1.00 each, which takes 5.49 to 13.49.
    for (size_t i = 2; i < products.size(); ++i) till->OnProductScanned(products[i]);
    EXPECT_NEAR(till->currentPayment, 13.49f, 1e-4f);
    // The last scan makes the customer hold out its payment: cash for the first sale of a save.
    EXPECT_EQ(client->currentCheckoutType, CheckoutType::Cash);
    EXPECT_NE(client->MoneyPos->GetComponentInChildren<PaymentObject>(), nullptr);
}

TEST_F(Sale, LeavingTheTillMakesTheCounterUntappableUntilThePlayerComesBack) {
    ShopProduct* a = Product(2.f);
    ShopProduct* b = Product(3.f);
    till->AddProductToCheckout(a);
    till->AddProductToCheckout(b);
    // The player arrives before a single frame has passed since the products were added, so they
    // must become tappable once they are down although nobody was there to scan at first.
    till->InteractionCorrect(InteractionSystem::Instance.Get());
    EXPECT_FALSE(till->CanInteract);
    EXPECT_EQ(InteractionSystem::Instance->CurrentCheckout(), till);
    scene.StepSeconds(0.7f);
    EXPECT_TRUE(a->CanInteract);
    EXPECT_TRUE(b->CanInteract);

    till->Leave();
    EXPECT_TRUE(till->CanInteract);
    EXPECT_FALSE(till->PlayerInCheckout());
    EXPECT_FALSE(a->CanInteract);
    EXPECT_FALSE(b->ReadyForInteraction);

    // No frame is stepped after this call: coming back has to make the products already on the
    // counter tappable at once.
    till->InteractionCorrect(InteractionSystem::Instance.Get());
    EXPECT_TRUE(a->CanInteract);
    EXPECT_TRUE(b->CanInteract);
    // While serving, the leave action is offered; during a payment the buttons go away.
    EXPECT_EQ(till->GetAvailableActions(nullptr).size(), 1u);
}

TEST_F(Sale, ASaleIsBookedOnceWithItsMoneyCheckoutLevelAndSaves) {
    engine::LogCapture log;
    ShopProduct* a = Product(2.25f);
    till->AddProductToCheckout(a);
    till->OnProductScanned(a);
    const float before = scene.saver().GetDollars();
    // Counted as a difference, because log lines from before the confirm must not pass for the
    // save that the sale itself causes.
    const int writes = log.Count("Saving data :");
    // Fixes the random integer drawn while the payment starts, so the sale runs the same way each
    // time. It is cleared right after, so that later draws are not affected.
    engine::Random::InjectInts({0});
    till->StartPayment(CheckoutType::Cash);
    engine::Random::ClearInjected();
    int finished = 0;
    // Subscribed before the confirm, since the event fires during it. The comparison adds 1 for
    // this client and 0 for another one.
    scene.director().OnClientFinished.Subscribe([&](StoreClient* c) { finished += c == client; });
    // The return value is 0 for this booked sale and again for the late confirm below, so the
    // balance and the checkout count are what prove the booking.
    EXPECT_EQ(till->ConfirmChange(), 0);
    EXPECT_NEAR(scene.saver().GetDollars() - before, 2.25f, 1e-4f);
    EXPECT_EQ(scene.saver().GetCheckouts(), 1);
    EXPECT_GE(log.Count("Saving data :") - writes, 1);
    bool onDisk = false;
    for (int slot = 0; slot < 4; ++slot) {
        // With exceptions turned off, text that isn't JSON gives a discarded value instead of
        // throwing, so an unused slot is passed over. One slot holding the sale is enough.
        auto doc = nlohmann::json::parse(scene.ReadSlot(slot), nullptr, false);
        if (!doc.is_discarded() && doc["PlayerData"]["Player"].value("Checkouts", 0) == 1) onDisk = true;
    }
    EXPECT_TRUE(onDisk);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(till->currentClient.Get(), nullptr);
    EXPECT_EQ(till->GetQueueLength(), 0);
    EXPECT_EQ(client->CurrentDestination(), ClientDestionation::Exit);
    // A late second confirm books nothing.
    EXPECT_EQ(till->ConfirmChange(), 0);
    EXPECT_EQ(scene.saver().GetCheckouts(), 1);
}

TEST_F(Sale, ACustomerWithNothingToBuyWaitsForThePlayerAtItsOwnTill) {
    // A second till where the player stands.
    engine::GameObject* other = engine::Instantiate(till->gameObject());
    other->transform()->SetPosition(till->transform()->position() + glm::vec3(0, 0, 6));
    Checkout* elsewhere = other->GetComponent<Checkout>();
    scene.Step();
    // Nothing is on the counter, so there is no last scan to bring out the payment. The client has
    // to do it by itself once the player stands at its till.
    client->StartCheckout();
    elsewhere->InteractionCorrect(InteractionSystem::Instance.Get());
    // A full second with the player at the other till must not bring out the payment: it has to be
    // the client's own till, not just any.
    scene.StepSeconds(1.f);
    EXPECT_EQ(client->MoneyPos->GetComponentInChildren<PaymentObject>(), nullptr);
    elsewhere->Leave();
    till->InteractionCorrect(InteractionSystem::Instance.Get());
    scene.StepSeconds(0.2f);
    EXPECT_NE(client->MoneyPos->GetComponentInChildren<PaymentObject>(), nullptr);
}

}  // namespace
