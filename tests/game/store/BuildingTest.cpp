/*
 * Checks the store building and its shared services on a StoreScene built anew for each test:
 * choosing a checkout, the wall that moves as sections are bought, the open sign, the product
 * registries, the lighting and the object templates. Section tests write the number bought into
 * the save data and then call UpdateSize, which reads it and places the wall; setting the number
 * alone moves nothing. Effects that take time are checked by stepping the scene to just before and
 * just after the moment they are due.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "engine/render/TextLabel3D.h"
#include "game/store/Checkout.h"
#include "game/store/ObjectSwitch.h"
#include "game/store/ShopProduct.h"
#include "game/store/StoreClient.h"
#include "game/ui/Info3dObject.h"
#include "game/store/Cupboard.h"
#include "game/store/OpenShop.h"
#include "game/store/SectionData.h"
#include "game/core/GameTimeManager.h"
#include "game/store/StoreScene.h"

namespace {

class Building : public ::testing::Test {
protected:
    // Checkouts with these queue lengths replace the store's registry.
    std::vector<Checkout*> Checkouts(std::vector<int> queues, int maxQueue = 4) {
        std::vector<Checkout*> made;
        // The scene's own checkout leaves the registry, so the indices in a test's cases refer to
        // the checkouts made here.
        scene.market().checkouts.clear();
        for (int q : queues) {
            auto* c = engine::GameObject::Create("Test checkout")->AddComponent<Checkout>();
            // A queue is full when it fills every place but the one at the counter.
            c->queuePositions.assign(static_cast<std::size_t>(maxQueue + 1), engine::Ref<engine::Transform>(c->transform()));
            // Empty references are enough, because the choice of a checkout depends on the length
            // of the queue and not on who stands in it.
            c->clientsQueue.assign(static_cast<std::size_t>(q), engine::Ref<StoreClient>());
            scene.market().checkouts.emplace_back(c);
            made.push_back(c);
        }
        return made;
    }
    void SetSections(int n) { scene.saver().data.Set("PlayerData", "Player", "StoreEnlargments", n); }
    float WallZ() { return scene.market().MovableWall->position().z; }

    StoreScene scene;
};

TEST_F(Building, TheBestCheckoutHasTheShortestQueueTheEarlierOnATieAndNoneWhenFull) {
    struct Case {
        std::vector<int> queues;
        int best;  // -1: none
    } cases[] = {{{2, 1, 1}, 1}, {{1, 1}, 0}, {{3, 0, 2}, 1}, {{4, 4}, -1}, {{}, -1}, {{4, 3}, 1}};
    for (const Case& c : cases) {
        auto made = Checkouts(c.queues);
        Checkout* best = scene.market().GetBestCheckout({0, 0, 0});
        EXPECT_EQ(best, c.best < 0 ? nullptr : made[static_cast<std::size_t>(c.best)]) << ::testing::PrintToString(c.queues);
    }
}

TEST_F(Building, ALeavingCustomerIsTakenOutOfEveryQueueItStandsIn) {
    auto made = Checkouts({0, 0, 0});
    engine::GameObject* body = engine::GameObject::Create("Test shopper");
    body->SetActive(false);  // a customer record only: nothing of it runs
    auto* client = body->AddComponent<StoreClient>();
    // The customer stands in the first and the third queue, so a removal that stopped at the first
    // match would leave it in the third.
    made[0]->clientsQueue.emplace_back(client);
    made[2]->clientsQueue.emplace_back(client);
    scene.market().RemoveFromCheckout(client);
    for (Checkout* c : made) EXPECT_FALSE(c->ClientExist(client));
    // All queues are empty again and the tie goes to the first; a customer left behind there would
    // hand the choice to the second.
    EXPECT_EQ(scene.market().GetBestCheckout({0, 0, 0}), made[0]);
}

TEST_F(Building, TheSceneCheckoutIsRegisteredAtCreation) {
    ASSERT_EQ(scene.market().GetCheckouts().size(), 1u);
    EXPECT_EQ(scene.market().GetBestCheckout({0, 0, 0}), scene.market().GetCheckouts().front());
}

TEST_F(Building, TheWallStandsWhereTheBoughtSectionsPutIt) {
    // Distances come from the scene's two markers, so the test still holds if they are moved. A
    // step of zero would make all the cases equal, which the assertion below rules out.
    const float base = scene.market().BaseWallPos->position().z;
    const float step = scene.market().NextMovePos->position().z - base;
    ASSERT_GT(step, 0.f);
    EXPECT_FLOAT_EQ(WallZ(), base);
    // The wall's place is worked out from the base each time and not added to its last position:
    // going from 2 sections to 4 ends at four steps, not six. Nine sections stop at the fourth.
    struct Case {
        int sections;
        float z;
    } cases[] = {{0, base}, {2, base + 2 * step}, {4, base + 4 * step}, {9, base + 4 * step} /* only four authored */};
    // The store's name board hangs on that wall and goes with it.
    auto* name = scene.market().MovableWall->gameObject()->GetComponentInChildren<engine::TextLabel3D>();
    ASSERT_NE(name, nullptr);
    const float nameOffset = name->transform()->position().z - WallZ();
    for (const Case& c : cases) {
        SetSections(c.sections);
        scene.market().UpdateSize(true, false);
        EXPECT_FLOAT_EQ(WallZ(), c.z) << c.sections;
        EXPECT_NEAR(name->transform()->position().z - WallZ(), nameOffset, 1e-4f) << c.sections;
    }
    // The wall moves towards larger z as the store grows, so the inside of the store is on its
    // smaller z side.
    EXPECT_LT(nameOffset, 0.f) << "on the store's side of the wall";
}

TEST_F(Building, ABoughtSectionMovesTheWallAtOnceSinksACopyAndRebuildsTheWalkableArea) {
    const glm::vec3 oldWall = scene.market().MovableWall->position();
    // The spot under the wall is noted before the move, because the walkable area is tested at the
    // old place.
    const glm::vec3 floorThere(0.f, 0.f, oldWall.z);
    engine::NavMeshSurface* nav = scene.market().NavMesh.Get();
    ASSERT_FALSE(nav->IsEmpty());
    EXPECT_FALSE(nav->navMesh().SamplePosition(floorThere, 0.1f)) << "the wall's foot is not walkable";
    int raised = 0;
    scene.market().OnNewSectionBought.Subscribe([&] { ++raised; });
    SetSections(1);
    scene.market().UpdateSize(false, false);
    EXPECT_GT(WallZ(), oldWall.z);
    // The event has been raised by the time UpdateSize returns, before any frame runs.
    EXPECT_EQ(raised, 1);
    engine::GameObject* copy = nullptr;
    // The sinking copy is recognised as a sibling that shares the wall's name but is not the wall
    // itself.
    for (engine::Transform* t : scene.market().MovableWall->parent()->children())
        if (t != scene.market().MovableWall.Get() && t->gameObject()->name() == scene.market().MovableWall->gameObject()->name())
            copy = t->gameObject();
    ASSERT_NE(copy, nullptr);
    engine::Ref<engine::GameObject> copyRef(copy);
    // Measured from the purchase, the steps stop at 3.1, 3.9 and 4.1 s. At 3.1 the copy has not
    // moved, at 3.9 it is 3 m down with the old walkable area still in use, and at 4.1 the copy is
    // gone and the area rebuilt.
    scene.StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(copy->transform()->position().y, oldWall.y) << "the copy waits 3.2 s";
    scene.StepSeconds(0.8f);
    EXPECT_NEAR(copy->transform()->position().y, oldWall.y - 3.f, 0.01f);
    EXPECT_FALSE(nav->navMesh().SamplePosition(floorThere, 0.1f)) << "not rebuilt before 4 s";
    scene.StepSeconds(0.2f);
    EXPECT_FALSE(copyRef);
    EXPECT_TRUE(nav->navMesh().SamplePosition(floorThere, 0.1f)) << "rebuilt: the old wall's place is walkable";
}

TEST_F(Building, TheSignTogglesTheStoreAndItsEvents) {
    OpenShop* sign = scene.market().OpenBadge.Get();
    ASSERT_NE(sign, nullptr);
    // The starting state is read and not assumed, so the test works whether the store begins open
    // or closed.
    const bool first = sign->shopOpen;
    sign->OnInteractionAction(&scene.hands());
    EXPECT_EQ(sign->shopOpen, !first);
    EXPECT_EQ(scene.market().IsOpen(), !first);
    EXPECT_EQ(scene.saver().GetShopOpen(), !first);
    sign->OnInteractionAction(&scene.hands());
    EXPECT_EQ(scene.market().IsOpen(), first);
    // Opening the store first gives Close() something to change. The sign must follow even though
    // nobody touched it.
    scene.market().SetOpen(true);
    scene.market().Close();
    EXPECT_FALSE(sign->shopOpen);
    EXPECT_FALSE(scene.market().IsOpen());
}

TEST_F(Building, APieceRegisteredTwiceIsListedOnceAndTheRegistriesAnswerForCustomers) {
    // This unit is already in the registry, so adding it again must leave the count at four.
    Cupboard* unit = scene.Unit(0);
    scene.market().AddNewFurnitureIfNeeded(unit);
    EXPECT_EQ(scene.market().GetCupboards().size(), 4u);
    EXPECT_EQ(scene.market().GetFullCupboardParts().size(), 4u);
    auto kinds = scene.market().GetAvailableProducts();
    EXPECT_EQ(kinds.size(), 7u) << "cereal, soda, pasta, water, milk, yogurt, ice cream";
    // The goods stay on the shelves; only the price takes this product off the list of what
    // customers can buy, from seven kinds to six.
    scene.Product(0)->MyStorePrice(1000.f);
    EXPECT_EQ(scene.market().GetAvailableProducts().size(), 6u) << "priced out of what customers accept";
    EXPECT_TRUE(scene.env().AreMoreProductsToCheckout());
}

TEST_F(Building, TheMainLightFollowsTheTimeOfDay) {
    Environment& env = scene.env();
    env.dayLightTemp = 5000.f;
    env.nightLightTemp = 3000.f;
    env.dayLightIntense = 3.f;
    engine::Light* light = env.MainLight.Get();
    struct Case {
        // Day values hold up to 0.5, then fade evenly to the night values at 1. At 0.75, halfway,
        // that gives 4000 K between 5000 and 3000, and an intensity of 1.5 out of 3. The last case
        // goes back to 0.3, so the light must also recover from night.
        float day, kelvin, intensity;
    } cases[] = {{0.2f, 5000.f, 3.f}, {0.5f, 5000.f, 3.f}, {0.75f, 4000.f, 1.5f}, {1.f, 3000.f, 0.f}, {0.3f, 5000.f, 3.f}};
    for (const Case& c : cases) {
        env.UpdateToTime(c.day);
        EXPECT_FLOAT_EQ(light->colorTemperature(), c.kelvin) << c.day;
        EXPECT_FLOAT_EQ(light->intensity(), c.intensity) << c.day;
    }
    env.UpdateToTime(0.75f);
    env.UpdateToTime(0.76f);  // a change of 0.01 or less leaves the light
    EXPECT_FLOAT_EQ(light->intensity(), 1.5f);
    // This is 0.02 away from 0.75, the last time that changed the light, so it is applied. The
    // fade is 0.54 of the way, leaving 3 × 0.46 = 1.38.
    env.UpdateToTime(0.77f);
    EXPECT_NEAR(light->intensity(), 1.38f, 1e-4f);
}

TEST_F(Building, TheClockDrivesTheLightThroughTheDay) {
    scene.env().floatLastTime = 0.f;
    scene.env().UpdateToTime(0.f);
    const float before = scene.env().MainLight->intensity();
    GameTimeManager& clock = *GameTimeManager::Instance;
    // Raising the clock's event by hand shows that the environment listens to it, without playing
    // through a day.
    clock.OnDayTimeChanged.Invoke(0.9f);
    EXPECT_LT(scene.env().MainLight->intensity(), before);
}

TEST_F(Building, TheDoorLampLightsWhenSomeoneStepsInAndGoesOutOnTheStreet) {
    auto* entrance = engine::GameObject::Find("/Store/Entrance Switch")->GetComponent<ObjectSwitch>();
    auto* street = engine::GameObject::Find("/Store/Street Switch")->GetComponent<ObjectSwitch>();
    ASSERT_NE(entrance, nullptr);
    ASSERT_NE(street, nullptr);
    engine::GameObject* glow = entrance->ObjectToSwitch.Get();
    ASSERT_NE(glow, nullptr);
    // Both switches act on the same lamp: the one at the entrance turns it on, the one on the
    // street turns it off.
    EXPECT_EQ(street->ObjectToSwitch.Get(), glow);
    EXPECT_FALSE(glow->activeSelf());
    engine::Transform* body = PlayerManager::Instance->PlayerObject()->transform();
    // The player is placed straight into the doorway, and the frames that follow give the switch
    // time to notice.
    body->SetPosition({0.f, 0.05f, -6.2f});
    scene.Step(3);
    EXPECT_TRUE(glow->activeSelf()) << "the player in the doorway";
    body->SetPosition({0.f, 0.05f, -9.6f});
    scene.Step(3);
    EXPECT_FALSE(glow->activeSelf()) << "the player out on the street";
}

TEST_F(Building, TheHubDrawsEveryCardAndGymBandTemplate) {
    Environment& env = scene.env();
    ASSERT_EQ(env.CardPrefabs.size(), 2u);
    ASSERT_EQ(env.GymBandPrefabs.size(), 3u);
    std::set<std::string> cards, bands;
    // Templates are drawn at random. With even odds, the chance that forty draws miss one of the
    // three bands is below one in a million.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* card = env.CreateCard();
        engine::GameObject* band = env.CreateGymBand();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(band, nullptr);
        // Names stand for templates here, so objects made from one template must share a name and
        // different templates must not.
        cards.insert(card->name());
        bands.insert(band->name());
        engine::Destroy(card);
        engine::Destroy(band);
    }
    EXPECT_EQ(cards.size(), 2u);
    EXPECT_EQ(bands.size(), 3u);
    EXPECT_NE(env.CreateCash(), nullptr);
    Info3dObject* info = env.CreateInfo({1.f, 2.f, 3.f});
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->transform()->position(), glm::vec3(1.f, 2.f, 3.f));
}

TEST_F(Building, TheTestProductsFillShelfOneOfTheFirstUnit) {
    // The shelf is emptied first, so the type and the count checked below can only come from the
    // test products.
    Shelf* shelf = scene.ShelfOf(0, 1);
    while (shelf->HasProducts()) engine::Destroy(shelf->RemoveLastProduct()->gameObject());
    scene.market().SpawnTestProducts(scene.Product(1));
    EXPECT_EQ(shelf->currentProductType, scene.Product(1));
    EXPECT_EQ(shelf->ProductsCount(), scene.Product(1)->boxNumber);
}

}  // namespace
