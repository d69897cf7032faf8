#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// A store built the way the scene does: a surface object with the floor and walls under it.
class NavAgents : public ::testing::Test {
protected:
    void SetUp() override {
        store = world.CreateGameObject("Store");
        floor = Solid("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    }
    GameObject* Solid(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject* g = world.CreateGameObject(name, store->transform());
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    NavMeshSurface* Bake() {
        auto* s = store->AddComponent<NavMeshSurface>();
        return s;
    }
    NavMeshAgent* Walker(glm::vec3 at) {
        GameObject* g = world.CreateGameObject("Walker");
        g->transform()->SetPosition(at);
        return g->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent is within 0.1 m of its path's end (as the game's arrival check does).
    bool WalkToEnd(NavMeshAgent* a, float maxSeconds, const std::function<void()>& eachFrame = {}) {
        for (float t = 0; t < maxSeconds; t += 1.f / 30.f) {
            world.Step(1.f / 30.f);
            if (eachFrame) eachFrame();
            if (a->hasPath() && a->remainingDistance() < 0.1f) return true;
        }
        return false;
    }

    World world;
    GameObject* store = nullptr;
    GameObject* floor = nullptr;
};

TEST_F(NavAgents, WalksACorridorToItsDestination) {
    Solid("Left", {-1.6f, 1, 0}, {0.2f, 2, 12});
    Solid("Right", {1.6f, 1, 0}, {0.2f, 2, 12});
    Bake();
    NavMeshAgent* a = Walker({0, 0, -8});
    a->SetSpeed(3.f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(a->remainingDistance(), 16.f, 0.3f);
    float widest = 0.f;
    ASSERT_TRUE(WalkToEnd(a, 10.f, [&] { widest = std::max(widest, std::abs(a->transform()->position().x)); }));
    EXPECT_LT(widest, 1.5f);
    glm::vec3 p = a->transform()->position();
    EXPECT_NEAR(p.z, 8.f, 0.15f);
    // It faces the way it walked.
    EXPECT_GT(glm::dot(a->transform()->forward(), glm::vec3(0, 0, 1)), 0.95f);
}

TEST_F(NavAgents, SpeedAccelerationAndStoppingDistance) {
    Bake();
    NavMeshAgent* a = Walker({0, 0, -8});
    a->SetSpeed(2.f);
    a->SetAcceleration(100.f);
    a->SetStoppingDistance(1.f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    world.StepSeconds(1.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, -6.f, 0.1f);  // 2 m in a second
    EXPECT_NEAR(glm::length(a->velocity()), 2.f, 0.05f);
    a->SetIsStopped(true);
    world.StepSeconds(1.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, -6.f, 0.1f);
    a->SetIsStopped(false);
    world.StepSeconds(10.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, 7.f, 0.05f);  // stopped 1 m short
    EXPECT_NEAR(a->remainingDistance(), 1.f, 0.05f);
}

TEST_F(NavAgents, DetoursRoundAnObstacle) {
    Solid("Shelf", {0, 1, 0}, {6, 2, 1});
    Bake();
    NavMeshAgent* a = Walker({0, 0, -4});
    ASSERT_TRUE(a->SetDestination({0, 0, 4}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(a->path().corners().size(), 2u);
    bool enteredShelf = false;
    ASSERT_TRUE(WalkToEnd(a, 15.f, [&] {
        glm::vec3 p = a->transform()->position();
        enteredShelf |= std::abs(p.x) < 3.f && std::abs(p.z) < 0.5f;
    }));
    EXPECT_FALSE(enteredShelf);
}

TEST_F(NavAgents, OffMeshDestinationsArePartialOrInvalid) {
    LogCapture log;
    Bake();
    NavMeshAgent* a = Walker({0, 0, 0});
    NavMeshPath path;
    EXPECT_TRUE(a->CalculatePath({13, 0, 0}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(a->CalculatePath({200, 0, 0}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a->SetDestination({200, 0, 0}));
    EXPECT_FALSE(a->hasPath());
    // A partial path is still walked, to the edge nearest the goal.
    ASSERT_TRUE(a->SetDestination({13, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(WalkToEnd(a, 10.f));
    EXPECT_GT(a->transform()->position().x, 8.5f);
    EXPECT_LT(a->transform()->position().x, 10.f);
    // An agent away from any mesh cannot plan at all.
    NavMeshAgent* lost = Walker({100, 0, 100});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("standing on a navigation mesh"));
}

TEST_F(NavAgents, RebuildAfterTheWallGoesOpensTheDoor) {
    GameObject* wall = Solid("Wall", {0, 1, 0}, {21, 2, 0.4f});
    NavMeshSurface* surface = Bake();
    NavMeshAgent* a = Walker({0, 0, -5});
    NavMeshPath path;
    EXPECT_TRUE(a->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    world.StepSeconds(3.f, 1.f / 30.f);
    EXPECT_LT(a->transform()->position().z, 0.f);  // waits at the wall
    // The store grows: the wall is taken away and the mesh rebuilt; the agent plans again.
    wall->SetActive(false);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(WalkToEnd(a, 10.f));
    EXPECT_NEAR(a->transform()->position().z, 5.f, 0.15f);
}

TEST_F(NavAgents, ResetWarpAndDisable) {
    Bake();
    NavMeshAgent* a = Walker({0, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.f);
    world.StepSeconds(1.f, 1.f / 30.f);
    EXPECT_NEAR(a->transform()->position().x, 0.f, 1e-4f);
    EXPECT_TRUE(a->Warp({-5, 0.6f, -5}));  // put down onto the floor just below
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.2f);
    EXPECT_NEAR(a->transform()->position().x, -5.f, 1e-3f);
    EXPECT_FALSE(a->Warp({100, 0, 0}));
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    a->SetEnabled(false);
    EXPECT_FALSE(a->hasPath());
    world.StepSeconds(1.f, 1.f / 30.f);
    EXPECT_NEAR(a->transform()->position().x, -5.f, 1e-3f);
}

TEST_F(NavAgents, SurfaceLeavesOutTriggersMovingBodiesAndOtherLayers) {
    GameObject* zone = Solid("Zone", {0, 1, 0}, {21, 2, 0.4f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* crate = Solid("Crate", {4, 0.5f, 4}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    GameObject* decor = Solid("Decor", {0, 1, -3}, {21, 2, 0.4f});
    decor->SetLayer(5);
    NavMeshSurface* surface = Bake();
    surface->SetWalkableLayers(~(1 << 5));
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* a = Walker({0, 0, -8});
    NavMeshPath path;
    EXPECT_TRUE(a->CalculatePath({4, 0, 4}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // On the obstacle layers, the same strip blocks.
    surface->SetObstacleLayers(1 << 5);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(a->CalculatePath({0, 0, 8}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavAgents, NoGeometryMeansAnEmptyMesh) {
    LogCapture log;
    DestroyImmediate(floor);
    NavMeshSurface* surface = Bake();
    EXPECT_TRUE(surface->IsEmpty());
    EXPECT_FALSE(surface->BuildNavMesh());
    NavMeshAgent* a = Walker({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    NavMeshPath path;
    EXPECT_FALSE(a->CalculatePath({1, 0, 1}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

}  // namespace
