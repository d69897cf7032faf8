#include <gtest/gtest.h>

#include "game/store/Environment.h"
#include "game/store/Supermarket.h"
#include "tests/game/store/StoreWorld.h"

namespace {

class CheckoutQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.loaded);
        scene.Step(3);
        till = scene.Till();
        ASSERT_NE(till, nullptr);
        store = Environment::Instance->Supermarket.Get();
        ASSERT_NE(store, nullptr);
    }
    // Shoppers standing in the store a few metres from the till.
    StoreClient* Shopper(int i) { return scene.Shopper(till->transform()->position() + glm::vec3(2.f + i * 0.9f, 0, -4.f)); }
    bool Arrived(StoreClient* c, int spot) {
        glm::vec3 d = c->transform()->position() - till->queuePositions[static_cast<size_t>(spot)]->position();
        d.y = 0;
        return glm::length(d) < 0.2f && !c->WalkingClient()->checkDestinationReached;
    }

    StoreWorld scene;
    Checkout* till = nullptr;
    Supermarket* store = nullptr;
};

TEST_F(CheckoutQueue, ATillWithFourSpotsTakesThreeAndMovesTheQueueUp) {
    ASSERT_EQ(till->queuePositions.size(), 4u);
    std::vector<StoreClient*> people;
    for (int i = 0; i < 4; ++i) people.push_back(Shopper(i));
    scene.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->GetBestCheckout(people[i]->transform()->position()), till);
        EXPECT_EQ(till->GetNextQueuePosition(), till->queuePositions[static_cast<size_t>(i)].Get());
        EXPECT_TRUE(scene.director().GoToCheckout(people[i])) << i;
    }
    // The last spot is never handed to a newcomer: the store reports no checkout to go to.
    EXPECT_TRUE(till->HasMaxQueue());
    EXPECT_EQ(store->GetBestCheckout(people[3]->transform()->position()), nullptr);
    EXPECT_FALSE(scene.director().GoToCheckout(people[3]));
    EXPECT_EQ(till->GetQueueLength(), 3);

    ASSERT_TRUE(scene.StepUntil([&] { return Arrived(people[0], 0) && Arrived(people[1], 1) && Arrived(people[2], 2); }, 15.f));
    // Only the first in the line starts its checkout.
    EXPECT_EQ(till->currentClient.Get(), people[0]);
    EXPECT_TRUE(till->CheckCanCheckout(people[0]));
    EXPECT_FALSE(till->CheckCanCheckout(people[1]));

    till->RemoveFromQueue(people[0]);
    EXPECT_EQ(till->GetQueueLength(), 2);
    ASSERT_TRUE(scene.StepUntil([&] { return Arrived(people[1], 0) && Arrived(people[2], 1); }, 10.f));
    EXPECT_EQ(till->currentClient.Get(), people[1]);
    // A customer who is not queued changes nothing.
    till->RemoveFromQueue(people[3]);
    EXPECT_EQ(till->GetQueueLength(), 2);
    EXPECT_FALSE(till->HasMaxQueue());
    EXPECT_TRUE(scene.director().GoToCheckout(people[3]));
}

TEST_F(CheckoutQueue, EveryFailedTryShowsABubbleAndTheEleventhSendsTheShopperOut) {
    StoreClient* c = Shopper(0);
    scene.Step();
    // Fill the queue with stand-ins so that no checkout can be joined.
    for (int i = 0; i < 3; ++i) till->AddToQueue(Shopper(i + 1));
    c->currentDestination = ClientDestionation::Checkout;
    int finished = 0;
    scene.director().OnClientFinished.Subscribe([&](StoreClient* s) { finished += s == c; });
    c->TryGoToCheckout();
    for (int tries = 1; tries <= 10; ++tries) {
        EXPECT_EQ(c->currentTriess, tries);
        EXPECT_EQ(finished, 0);
        scene.StepSeconds(2.05f);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(c->CurrentDestination(), ClientDestionation::Exit);
}

}  // namespace

// A customer that already stands on its new spot, or whose walk there cannot start, still reaches
// it: otherwise everyone behind it would wait for ever and the day could not end.
TEST_F(CheckoutQueue, ACustomerWhoseMoveCannotStartStillGetsItsTurn) {
    StoreClient* first = Shopper(0);
    StoreClient* second = scene.Shopper(till->GetCheckoutPosition()->position());
    scene.Step();
    till->AddToQueue(first);
    till->AddToQueue(second);
    first->checkout = till;
    second->checkout = till;
    till->RemoveFromQueue(first);
    EXPECT_EQ(till->currentClient.Get(), second);

    // A walk that cannot start now is tried again a second later.
    StoreClient* third = Shopper(1);
    scene.Step();
    till->AddToQueue(third);
    third->checkout = till;
    engine::Transform* spot0 = till->queuePositions[0].Get();
    glm::vec3 keep = spot0->position();
    spot0->SetPosition({200.f, 40.f, 200.f});
    till->RemoveFromQueue(second);
    ASSERT_EQ(till->GetQueueLength(), 1);
    EXPECT_FALSE(third->WalkingClient()->checkDestinationReached);
    spot0->SetPosition(keep);
    ASSERT_TRUE(scene.StepUntil([&] { return till->currentClient.Get() == third; }, 10.f));
}
