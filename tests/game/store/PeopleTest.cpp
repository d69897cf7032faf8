/*
 * Checks the people of the store and the street: how they are picked and spawned, how they walk
 * and how their model is animated. The fixture builds a small world with a floor, a closed corner
 * and a navigation surface, and the tests step it at a fixed frame time. Spawners copy inactive
 * templates, a walker moves along a path or straight down the street, and the model plays clips by
 * their place in the animator's list. Random choices start from a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "game/core/Utils.h"
#include "game/store/ClientModel.h"
#include "game/store/ClientSpawner.h"
#include "game/store/WalkingClient.h"

namespace {

using namespace engine;

// A floor with a wall splitting it, a spawner with dormant person templates, stepped at 60 fps.
class People : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    void SetUp() override {
        Random::InitState(3);
        ground = world.CreateGameObject("Ground");
        // The floor's top lies at y = 0 and it reaches 10 units from the centre along x and z.
        Solid("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        // A closed room in the corner that no path reaches.
        Solid("Room N", {7, 1, 4}, {6.2f, 2, 0.2f});
        // The two walls meet near (4, 4) and run just past the floor's edges at 10, which closes
        // the corner around (7, 7). The surface is added after them, so the obstacles already
        // exist by then.
        Solid("Room W", {4, 1, 7}, {0.2f, 2, 6.2f});
        ground->AddComponent<NavMeshSurface>();
    }
    void Solid(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject* g = world.CreateGameObject(name, ground->transform());
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
    }
    // A person template, switched off as the scene stores it.
    GameObject* Template(const std::string& name) {
        GameObject* g = world.CreateGameObject(name);
        // Switched off before the components are added, so they join an object that is already
        // inactive.
        g->SetActive(false);
        g->AddComponent<NavMeshAgent>();
        g->AddComponent<WalkingClient>();
        return g;
    }
    Transform* Point(glm::vec3 at) {
        GameObject* g = world.CreateGameObject("Point");
        g->transform()->SetPosition(at);
        return g->transform();
    }
    World world;
    GameObject* ground = nullptr;
};

TEST_F(People, EveryAllowedTemplateIsUsedOnceBeforeAnyRepeats) {
    GameObject* holder = world.CreateGameObject("Spawner");
    // The spawner is filled while its object is off, because switching it on builds the shuffled
    // list. Of the templates 0 to 4, leaving out 1 and 3 gives three.
    holder->SetActive(false);
    auto* spawner = holder->AddComponent<ClientSpawner>();
    for (int i = 0; i < 5; ++i) spawner->ClientPrefabs.push_back(Template("Person " + std::to_string(i)));
    spawner->ProhibitedClientPrefabsIndices = {1, 3};
    spawner->ClientSpawnPoints = {Point({0, 0, -5})};
    holder->SetActive(true);
    ASSERT_EQ(spawner->randomizedClients.size(), 3u);

    // Three spawns use up the list, so each further round of three must again bring three
    // different names.
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::map<std::string, int> seen;
        for (int i = 0; i < 3; ++i) {
            GameObject* person = spawner->SpawnNextClient();
            ASSERT_NE(person, nullptr);
            EXPECT_TRUE(person->activeSelf());
            ++seen[person->name()];
        }
        // The copies are named after their templates; prohibited ones never come.
        EXPECT_EQ(seen.size(), 3u) << "cycle " << cycle;
        EXPECT_EQ(seen.count("Person 1") + seen.count("Person 3"), 0u);
    }
}

// An index drawn for a list always names one of its items, the last one included.
TEST_F(People, RandomIndicesStayInsideTheirList) {
    for (int n : {1, 2, 7}) {
        std::vector<int> seen(static_cast<size_t>(n), 0);
        // With 400 draws even a list of 7 has practically no chance of missing an index, so a zero
        // count means that index cannot be drawn.
        for (int i = 0; i < 400; ++i) {
            int k = Utils::RandomIndex(n);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, n);
            ++seen[static_cast<size_t>(k)];
        }
        for (int c : seen) EXPECT_GT(c, 0) << n;
    }
    // An empty list also gives 0, which is no valid index there, so a caller has to check for
    // emptiness first.
    EXPECT_EQ(Utils::RandomIndex(0), 0);
}

TEST_F(People, APasserByWalksTheStreetInAStraightLineAndIsGone) {
    GameObject* holder = world.CreateGameObject("Citizens");
    auto* spawner = holder->AddComponent<ClientSpawner>();
    spawner->ClientPrefabs = {Template("Walker")};
    // Called by hand because the templates were set after the spawner joined an active object.
    spawner->InitRandomClients();
    spawner->CitizensParent = world.CreateGameObject("CitizensParent")->transform();
    // The street is 16 units long, which takes about 4.57 s. After 4.4 s the walker is at -8 +
    // 15.4 = 7.4 and still exists; at 4.7 s it is gone.
    spawner->CitizensSpawnPoints = {Point({-8, 0, -9}), Point({8, 0, -9})};
    GameObject* person = spawner->SpawnNextCitizen();
    ASSERT_NE(person, nullptr);
    // The reference turns false once the object is destroyed, when the plain pointer may no longer
    // be used.
    Ref<GameObject> alive = person;
    EXPECT_EQ(person->transform()->parent(), spawner->CitizensParent.Get());
    // 16 m at 3.5 m/s.
    world.StepSeconds(4.4f, kFrame);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(person->transform()->position().x, -8.f + 3.5f * 4.4f, 0.1f);
    world.StepSeconds(0.3f, kFrame);
    EXPECT_FALSE(alive);
}

TEST_F(People, ANavigationMoveNeedsACompletePathAndCallsBackOnceOnArrival) {
    GameObject* g = Template("Shopper");
    g->transform()->SetPosition({-5, 0, -5});
    g->SetActive(true);
    auto* walker = g->GetComponent<WalkingClient>();
    int arrivals = 0;
    // Inside the closed room: only a partial path exists.
    EXPECT_FALSE(walker->TryMove({7, 0, 7}, [&] { ++arrivals; }));
    EXPECT_FALSE(walker->checkDestinationReached);
    EXPECT_FALSE(walker->agent->hasPath());

    // The first arrival adds 1 and the one started from inside the callback adds 10, so 11 means
    // that each ran exactly once. The ways are 7 and 3 units long.
    ASSERT_TRUE(walker->TryMove({2, 0, -5}, [&] {
        ++arrivals;
        // A move started from the callback arms the check again.
        EXPECT_TRUE(walker->TryMove({2, 0, -2}, [&] { arrivals += 10; }));
    }));
    world.StepSeconds(4.f, kFrame);
    EXPECT_EQ(arrivals, 11);
    EXPECT_FALSE(walker->checkDestinationReached);
    // Uses the walker's own height in the target, so only the distance on the ground counts.
    EXPECT_NEAR(glm::length(g->transform()->position() - glm::vec3(2, g->transform()->position().y, -2)), 0.f, 0.15f);
}

TEST_F(People, TheModelPlaysClipsByIndexAndFreezesAfterHandingOverMoney) {
    GameObject* g = world.CreateGameObject("Model");
    g->SetActive(false);
    auto* animator = g->AddComponent<Animator>();
    std::vector<AnimationClipInfo> states;
    // The order of these names is the order of the clip indices, from 0 for walk to 5 for pushups.
    for (const char* n : {"walk", "idle", "take", "give", "run", "pushups"}) states.push_back({n, 1.f, true});
    animator->SetStates(states);
    GameObject* bag = world.CreateGameObject("Bag", g->transform());
    auto* model = g->AddComponent<ClientModel>();
    model->ShoppingBag = bag;
    model->head = world.CreateGameObject("Head", g->transform())->transform();
    g->SetActive(true);
    // The first Init decides the bag, before the model's own start.
    model->Init(true);
    world.Step(kFrame);
    EXPECT_TRUE(bag->activeSelf());
    EXPECT_EQ(model->animationNames.size(), 6u);

    struct Case {
        void (ClientModel::*play)();
        const char* state;
    } cases[] = {{&ClientModel::PlayWalk, "walk"}, {&ClientModel::PlayIdle, "idle"}, {&ClientModel::PlayBuy, "take"},
                 {&ClientModel::PlayRun, "run"},   {&ClientModel::PlayPushUps, "pushups"},
                 {&ClientModel::PlayGetGymBand, "give"}};
    for (const Case& c : cases) {
        (model->*c.play)();
        EXPECT_EQ(animator->currentState(), c.state);
    }
    // Indices run from 0 to 5, so the ones just outside on either side are refused.
    EXPECT_FALSE(model->PlayAnimation(-1, 0.1f));
    EXPECT_FALSE(model->PlayAnimation(6, 0.1f));

    model->PlayGiveMoney();
    EXPECT_EQ(animator->currentState(), "give");
    // The clip still plays at 0.9 s and has stopped by 1.1 s. The head's 340 degrees are a tilt of
    // 20 degrees the other way.
    world.StepSeconds(0.9f, kFrame);
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_NEAR(model->head->localEulerAngles().x, 340.f, 0.5f);
    world.StepSeconds(0.2f, kFrame);
    EXPECT_FALSE(animator->isPlaying());
    // Resuming does not go on with the handover: the model starts to walk again.
    model->Resume();
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_EQ(animator->currentState(), "walk");
}

}  // namespace
