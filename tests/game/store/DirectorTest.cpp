/*
 * Steps a started store and checks how the director brings people in: when passers-by and shoppers
 * spawn, how much a shopper wants, which shelf part it visits first, and what it takes or refuses
 * there. The fixture leaves one product kind on the shelves, so that product's price steers what
 * shoppers accept. Tests set timers, day state and the opened flag on the live objects, step the
 * scene, then count people or wait for a condition. Random draws are injected where an exact
 * result is expected.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/store/Shelf.h"
#include "game/ui/Info3dObject.h"
#include "tests/game/store/StoreWorld.h"

namespace {

// The default store, started, with every shelf stocked with one product kind.
class Director : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.loaded);
        ASSERT_TRUE(scene.Started());
        product = scene.AnyProduct();
        ASSERT_NE(product, nullptr);
        // Only this kind on the shelves, so prices act on every part.
        scene.Empty();
        // A step passes between emptying and restocking, so that whatever the emptying leaves for
        // the end of the frame is finished before new products go in.
        scene.Step();
        scene.Stock(product, 3);
        // Read after stocking, because the emptied shelves have no full part to list.
        parts = scene.store().GetFullCupboardParts();
        ASSERT_FALSE(parts.empty());
        scene.clock().CurrentDayState = DayStateType::Day;
        // The waiting character would join the shoppers as soon as the store opens.
        engine::Destroy(engine::GameObject::Find("Customers/Waiting Customer"));
        // Destroyed objects go with a step, so the waiting customer is gone before a test starts
        // counting.
        scene.Step();
    }
    // Passers-by may already be walking when a test starts, so its callers compare with a count
    // taken just before and not with a fixed number.
    int Citizens() {
        return static_cast<int>(engine::GameObject::Find("Customers/Citizens")->transform()->childCount());
    }
    // A fresh person that is not registered yet.
    engine::GameObject* Person() {
        // Goes straight to the spawner, past the director's timers and its cap. The person becomes
        // a shopper only when a test passes it to TryStartClientMoveToProducts.
        return scene.director().ClientSpawner->SpawnPerson(scene.director().ClientSpawner->ClientSpawnPoints[0].Get())->gameObject();
    }

    StoreWorld scene;
    ProductData* product = nullptr;
    std::vector<ShelvesList*> parts;
};

TEST_F(Director, ShoppersComeByDayIntoAnOpenStoreAtMostMaxClientsAtOnce) {
    ClientManager& d = scene.director();
    scene.store().opened = false;
    // With both times at -1 a passer-by and a shopper are due at once, so a single step shows
    // which of them the closed store holds back.
    d.lastSpawnTime = -1.f;
    d.lastClientSpawnTime = -1.f;
    const int walking = Citizens();
    scene.Step();
    // Passers-by walk whether the store is open or not; shoppers only come into an open store.
    EXPECT_EQ(Citizens(), walking + 1);
    EXPECT_EQ(scene.Shoppers(), 0);

    scene.store().opened = true;
    scene.Step();
    EXPECT_EQ(scene.Shoppers(), 1);
    EXPECT_GE(d.nextClientSpawnTimeout, 10.f);
    EXPECT_LE(d.nextClientSpawnTimeout, 15.f);
    const float first = d.lastClientSpawnTime;
    // Stops 0.1 s short of the drawn wait, then steps 0.2 s across it, so the next shopper has to
    // appear inside that narrow window.
    scene.StepSeconds(d.nextClientSpawnTimeout - 0.1f);
    EXPECT_FLOAT_EQ(d.lastClientSpawnTime, first);
    scene.StepSeconds(0.2f);
    EXPECT_GT(d.lastClientSpawnTime, first);

    // With both parts of the wait at 0 a shopper is due on every step, and only the cap of 2 can
    // hold the number down.
    d.maxClients = 2;
    d.baseClientsSpawnTime = 0.f;
    d.randomClientsSpawnTime = 0.f;
    for (int i = 0; i < 300; ++i) {
        scene.Step();
        ASSERT_LE(scene.Shoppers(), 2);
    }

    // At night nothing spawns, not even when a payment asks for the next shopper at once.
    scene.clock().CurrentDayState = DayStateType::Night;
    // An empty list takes the cap out of play and the times of -1 make both spawns due, which
    // leaves the night as the only thing that stops them.
    d.shoppingClients.clear();
    d.lastClientSpawnTime = -1.f;
    d.lastSpawnTime = -1.f;
    const int citizens = Citizens();
    scene.Step(10);
    d.SpeedUpSpawnNextClient();
    EXPECT_EQ(scene.Shoppers(), 0);
    // Fewer is allowed: passers-by who finish their walk may leave during the ten steps.
    EXPECT_LE(Citizens(), citizens);
    // Nor into a closed store by day.
    scene.clock().CurrentDayState = DayStateType::Day;
    scene.store().opened = false;
    d.SpeedUpSpawnNextClient();
    EXPECT_EQ(scene.Shoppers(), 0);
    scene.store().opened = true;
    // No step follows, so the shopper must be spawned inside the call itself.
    d.SpeedUpSpawnNextClient();
    EXPECT_EQ(scene.Shoppers(), 1);
}

TEST_F(Director, ANewShopperWantsUpToTwoMoreThanTheKindsOnSale) {
    const int kinds = static_cast<int>(scene.store().GetAvailableProducts().size());
    ASSERT_GE(kinds, 1);
    // The upper bound is never reached, since the draw stays below 1 and the product is cut to a
    // whole number. If the bound is 3, draws of 0 and 0.2 give 0 and are raised to 1, 0.5 gives 1
    // and 0.99 gives 2.
    const int upper = std::min(kinds + 2, scene.director().maxBoughtProducts);
    for (float u : {0.f, 0.2f, 0.5f, 0.99f}) {
        engine::GameObject* person = Person();
        // The float sets the number wanted and the int the shelf part to begin with. Both queues
        // are cleared after the call, so that no leftover value reaches a later draw.
        engine::Random::InjectFloats({u});
        engine::Random::InjectInts({0});
        ASSERT_TRUE(scene.director().TryStartClientMoveToProducts(person)) << u;
        engine::Random::ClearInjected();
        StoreClient* c = person->GetComponent<StoreClient>();
        EXPECT_EQ(c->productsToBuy, std::max(static_cast<int>(u * upper), 1)) << u;
        EXPECT_EQ(c->maxWents, c->productsToBuy);
        EXPECT_TRUE(c->clientModel->ShoppingBag->activeSelf());
    }
}

TEST_F(Director, TheFirstShelfPartStartsAtRandomAndWrapsPastUnreachableOnes) {
    const int count = static_cast<int>(parts.size());
    for (int start = 0; start < count; ++start) {
        ShelvesList* blocked = parts[static_cast<size_t>(start)];
        glm::vec3 keep = blocked->ClientPosition->position();
        // Far outside and high above the store, where no walk can end, so the director has to pass
        // this part over.
        blocked->ClientPosition->SetPosition({200.f, 40.f, 200.f});
        engine::GameObject* person = Person();
        engine::Random::InjectInts({start});
        ASSERT_TRUE(scene.director().TryStartClientMoveToProducts(person));
        engine::Random::ClearInjected();
        // The search moves on by one and wraps: with three parts and a start at 2, the expected
        // part is (2 + 1) % 3 = 0.
        ShelvesList* expected = count == 1 ? nullptr : parts[static_cast<size_t>((start + 1) % count)];
        EXPECT_EQ(person->GetComponent<StoreClient>()->nextCupboard, expected);
        blocked->ClientPosition->SetPosition(keep);
        if (count == 1) break;
    }
    // No part reachable: the person is gone and the spawn failed.
    std::vector<glm::vec3> kept;
    for (ShelvesList* p : parts) {
        kept.push_back(p->ClientPosition->position());
        p->ClientPosition->SetPosition({200.f, 40.f, 200.f});
    }
    // A Ref reads as empty once its object is destroyed, so it can still be tested after the step,
    // where a raw pointer could not.
    engine::Ref<engine::GameObject> person = Person();
    const int before = scene.Shoppers();
    EXPECT_FALSE(scene.director().TryStartClientMoveToProducts(person.Get()));
    scene.Step();
    EXPECT_FALSE(person);
    EXPECT_EQ(scene.Shoppers(), before);

    // With the store open, a failed spawn is not retried every frame.
    scene.StepSeconds(1.f);
    scene.director().shoppingClients.clear();
    engine::LogCapture log;
    scene.store().opened = true;
    scene.director().lastClientSpawnTime = -1.f;
    // A failed spawn rests for about a second: one message after 0.5 s, and the second by 1.1 s.
    scene.StepSeconds(0.5f);
    EXPECT_EQ(log.Count("GenerateNewClient GenerateNewClient"), 1);
    scene.StepSeconds(0.6f);
    EXPECT_EQ(log.Count("GenerateNewClient GenerateNewClient"), 2);
    for (size_t i = 0; i < parts.size(); ++i) parts[i]->ClientPosition->SetPosition(kept[i]);
}

TEST_F(Director, AShopperTakesOneProductPerVisitAtThePriceOfTheMoment) {
    ShelvesList* part = parts.front();
    StoreClient* c = scene.Shopper(scene.director().ClientSpawner->ClientSpawnPoints[0]->position());
    scene.Step();
    ASSERT_TRUE(c->GoToFirstCupboard(part, 1));
    // Read before the walk ends, as the price expected on the product when the shopper takes it.
    const float price = product->MyStorePrice();
    ASSERT_TRUE(scene.StepUntil([&] { return !c->BoughtProducts().empty(); }, 30.f));
    // Height is left out: only the distance on the floor tells whether the shopper stood at the
    // part.
    glm::vec3 d = c->transform()->position() - part->ClientPosition->position();
    EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 0.2f);
    ASSERT_EQ(c->BoughtProducts().size(), 1u);
    EXPECT_EQ(c->ProductsData().front(), product);
    // A later price change is not what the customer pays.
    product->MyStorePrice(price + 1.f);
    // The price is kept with the taken product, so raising the shelf price by 1 leaves this one as
    // it was.
    EXPECT_FLOAT_EQ(c->BoughtProducts().front()->currentPrice, price);
    product->MyStorePrice(price);
    // With its one wanted product taken it heads for the till.
    ASSERT_TRUE(scene.StepUntil([&] { return c->checkout.Get() != nullptr; }, 5.f));
    EXPECT_EQ(c->CurrentDestination(), ClientDestionation::Checkout);
}

TEST_F(Director, NothingAcceptableOnTheFirstPartSendsTheShopperOutAfterThreeSeconds) {
    ShelvesList* part = parts.front();
    const float price = product->MyStorePrice();
    // One above affordableFactor times marketPrice, the limit that a price has to stay below, so
    // the only kind on sale is refused.
    product->MyStorePrice(product->affordableFactor * product->marketPrice + 1.f);
    StoreClient* c = scene.Shopper(scene.director().ClientSpawner->ClientSpawnPoints[0]->position());
    scene.Step();
    int finished = 0;
    // Other shoppers may finish in the meantime, so only this one is counted.
    scene.director().OnClientFinished.Subscribe([&](StoreClient* s) { finished += s == c; });
    ASSERT_TRUE(c->GoToFirstCupboard(part, 3));
    // The cleared cupboard marks the moment of refusal, and the three seconds are measured from
    // there: still waiting after 2.9 s, gone after 3.1 s.
    ASSERT_TRUE(scene.StepUntil([&] { return c->nextCupboard == nullptr; }, 30.f));
    EXPECT_TRUE(c->BoughtProducts().empty());
    // The red bubble names the product as the player reads it: its class name is a text key.
    Info3dObject* bubble = c->InfoPos->GetComponentInChildren<Info3dObject>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->label->text(), "<color=red>" + product->ProductProducerName() + " " +
                                         LocalizationManager::GetLocalizedString(product->ProductClassName()) +
                                         " is too expensive </color> here");
    // Shows that the key has a translation. Without one, the check above would pass even if the
    // bubble showed the raw key.
    EXPECT_NE(LocalizationManager::GetLocalizedString(product->ProductClassName()), product->ProductClassName());
    scene.StepSeconds(2.9f);
    EXPECT_EQ(finished, 0);
    scene.StepSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(c->CurrentDestination(), ClientDestionation::Exit);
    product->MyStorePrice(price);
}

}  // namespace
