/*
 * Drives agents over freshly baked meshes by stepping a World, and compares the geometry a surface
 * collects with lists worked out by hand. The agent tests put solids under a store object, add the
 * surface, then create a walker and read its path, position and status between steps. The source
 * tests skip the walking and look at the collected triangles, down to their order. Geometry has to
 * stand before the surface is added, since that is when the mesh is first built; later changes to
 * colliders or masks need another BuildNavMesh.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// A store built the way the scene does: a surface object with the floor and walls under it.
class NavAgents : public ::testing::Test {
protected:
    void SetUp() override {
        store = world.CreateGameObject("Store");
        // The floor's top lies at y = 0 and it reaches 10 m from the origin along X and Z; the
        // distances in the tests below count on both.
        floor = Solid("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    }
    GameObject* Solid(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject* g = world.CreateGameObject(name, store->transform());
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    // Adding the component is what bakes, so solids made after this call are not in the mesh until
    // BuildNavMesh runs.
    NavMeshSurface* Bake() {
        auto* s = store->AddComponent<NavMeshSurface>();
        return s;
    }
    // The walker is a top-level object, outside the store, and is put in place before it gets its
    // agent, so the agent starts from where it is meant to stand.
    NavMeshAgent* Walker(glm::vec3 at) {
        GameObject* g = world.CreateGameObject("Walker");
        g->transform()->SetPosition(at);
        return g->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent is within 0.1 m of its path's end (as the game's arrival check does).
    bool WalkToEnd(NavMeshAgent* a, float maxSeconds, const std::function<void()>& eachFrame = {}) {
        // The limit is simulated time, not wall time: 10 s is about 300 steps. Running out returns
        // false, so callers assert on the result.
        for (float t = 0; t < maxSeconds; t += 1.f / 30.f) {
            world.Step(1.f / 30.f);
            if (eachFrame) eachFrame();
            // remainingDistance is 0 when there is no path, so without the hasPath test an agent
            // that lost its path would count as arrived.
            if (a->hasPath() && a->remainingDistance() < 0.1f) return true;
        }
        return false;
    }

    World world;
    GameObject* store = nullptr;
    GameObject* floor = nullptr;
};

TEST_F(NavAgents, WalksACorridorToItsDestination) {
    // The walls' inner faces are at x = -1.5 and 1.5 (1.6 less half of 0.2), which is where the
    // 1.5 limit on sideways drift below comes from. They run from z = -6 to 6, so the agent starts
    // and ends outside the corridor.
    Solid("Left", {-1.6f, 1, 0}, {0.2f, 2, 12});
    Solid("Right", {1.6f, 1, 0}, {0.2f, 2, 12});
    Bake();
    NavMeshAgent* a = Walker({0, 0, -8});
    a->SetSpeed(3.f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // The way is straight, from z = -8 to 8, so the path is as long as the distance between its
    // ends.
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
    // At 100 m/s² the agent reaches 2 m/s in 0.02 s, a single step here, so the run-up hardly
    // shows in the distance covered after one second.
    a->SetAcceleration(100.f);
    a->SetStoppingDistance(1.f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    world.StepSeconds(1.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, -6.f, 0.1f);  // 2 m in a second
    EXPECT_NEAR(glm::length(a->velocity()), 2.f, 0.05f);
    a->SetIsStopped(true);
    world.StepSeconds(1.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, -6.f, 0.1f);
    // No new destination is given: stopping holds the agent in place but keeps its path, and
    // clearing the flag lets it walk on. The 13 m left take 6.5 s at 2 m/s, inside the 10 s
    // stepped below.
    a->SetIsStopped(false);
    world.StepSeconds(10.f, 1.f / 50.f);
    EXPECT_NEAR(a->transform()->position().z, 7.f, 0.05f);  // stopped 1 m short
    // The distance is measured to the destination itself, not to the point where the agent halts,
    // so it stays at the stopping distance.
    EXPECT_NEAR(a->remainingDistance(), 1.f, 0.05f);
}

TEST_F(NavAgents, DetoursRoundAnObstacle) {
    // The shelf covers x from -3 to 3 and z from -0.5 to 0.5, right across the straight line but
    // with open floor at both ends.
    Solid("Shelf", {0, 1, 0}, {6, 2, 1});
    Bake();
    NavMeshAgent* a = Walker({0, 0, -4});
    ASSERT_TRUE(a->SetDestination({0, 0, 4}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // A straight path has two corners, its start and its end; more than two means it bends.
    EXPECT_GT(a->path().corners().size(), 2u);
    bool enteredShelf = false;
    ASSERT_TRUE(WalkToEnd(a, 15.f, [&] {
        glm::vec3 p = a->transform()->position();
        // Gathered over all the frames, because a look at the end position alone would miss an
        // agent that cut through the shelf.
        enteredShelf |= std::abs(p.x) < 3.f && std::abs(p.z) < 0.5f;
    }));
    EXPECT_FALSE(enteredShelf);
}

TEST_F(NavAgents, OffMeshDestinationsArePartialOrInvalid) {
    LogCapture log;
    Bake();
    NavMeshAgent* a = Walker({0, 0, 0});
    NavMeshPath path;
    // The goal is 3 m past the floor's edge at x = 10: near enough to be answered with a partial
    // path, while 200 is too far and gives none.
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
    // The walkable area ends short of the floor's edge, because a mesh is drawn in by the agent's
    // radius; hence a stop below 10.
    EXPECT_GT(a->transform()->position().x, 8.5f);
    EXPECT_LT(a->transform()->position().x, 10.f);
    // An agent away from any mesh cannot plan at all.
    NavMeshAgent* lost = Walker({100, 0, 100});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("standing on a navigation mesh"));
}

TEST_F(NavAgents, RebuildAfterTheWallGoesOpensTheDoor) {
    // Wider than the 20 m floor, so it cuts the store in two with no gap at the sides.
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
    // SetDestination is not called again and no step has run: the rebuild itself makes the agent
    // plan anew towards the goal it already had.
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
    // The agent is placed at the nearest point of the mesh rather than at the height asked for. A
    // warp with no mesh in reach, as to x = 100 below, returns false.
    EXPECT_TRUE(a->Warp({-5, 0.6f, -5}));  // put down onto the floor just below
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.2f);
    EXPECT_NEAR(a->transform()->position().x, -5.f, 1e-3f);
    EXPECT_FALSE(a->Warp({100, 0, 0}));
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    // Disabling drops the path, so the steps that follow must leave the agent at x = -5 although
    // its goal was x = 5.
    a->SetEnabled(false);
    EXPECT_FALSE(a->hasPath());
    world.StepSeconds(1.f, 1.f / 30.f);
    EXPECT_NEAR(a->transform()->position().x, -5.f, 1e-3f);
}

TEST_F(NavAgents, SurfaceLeavesOutTriggersMovingBodiesAndOtherLayers) {
    // The route tested first, from z = -8 to (4, 4), crosses the decor strip at z = -3 and this
    // one at z = 0, and ends where the crate stands. It is complete only if all three are left
    // out.
    GameObject* zone = Solid("Zone", {0, 1, 0}, {21, 2, 0.4f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* crate = Solid("Crate", {4, 0.5f, 4}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    GameObject* decor = Solid("Decor", {0, 1, -3}, {21, 2, 0.4f});
    decor->SetLayer(5);
    NavMeshSurface* surface = Bake();
    // Clears bit 5 alone, so the decor is on neither mask and is ignored rather than treated as an
    // obstacle. The mesh from Bake was made with the earlier masks, hence the explicit build.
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
    // Destroyed before the bake, so the surface finds nothing to build from. Building again then
    // returns false, and planning on the empty mesh gives an invalid path.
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

// Which colliders a surface builds from: every enabled, solid collider of an active object (under
// the surface, or anywhere in its world with "All"), in hierarchy order, skipping triggers, the
// character controller and colliders that move with a non-kinematic body, and split between floors
// and obstacles by the layer masks.
class NavSources : public ::testing::Test {
protected:
    void SetUp() override {
        store = world.CreateGameObject("Store");
        Box("Floor", store, {0, -0.5f, 0}, {8, 1, 8});
        GameObject* aisle = world.CreateGameObject("Aisle", store->transform());
        aisle->transform()->SetPosition({2, 0, 0});
        Box("Shelf", aisle, {2, 1, 0}, {1, 2, 1});
        Box("Cooler", aisle, {2, 1, 2}, {1, 2, 1})->SetLayer(5);
        stored = Box("Stored", aisle, {2, 1, -2}, {1, 2, 1});
        // A child of the stored box, so it is hidden and shown along with it although its own
        // active flag is never touched.
        Box("Inside stored", stored, {2, 3, -2}, {1, 1, 1});
        stored->SetActive(false);
        Box("Switched off", aisle, {2, 1, 4}, {1, 1, 1})->GetComponent<BoxCollider>()->SetEnabled(false);
        Box("Zone", aisle, {2, 1, -4}, {2, 2, 2})->GetComponent<BoxCollider>()->SetIsTrigger(true);
        GameObject* crate = Box("Crate", store, {-2, 0.5f, 0}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        // The lid has no body of its own but moves with the crate's, so it is skipped too. The
        // lift's body is kinematic, so the lift and its rail are both collected.
        Box("Crate lid", crate, {-2, 1.05f, 0}, {1, 0.1f, 1});
        GameObject* lift = Box("Lift", store, {-2, 0.25f, 3}, {2, 0.5f, 2});
        lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Box("Lift rail", lift, {-1, 0.75f, 3}, {0.5f, 0.5f, 2});
        world.CreateGameObject("Player", store->transform())->AddComponent<CharacterController>();
        // Made last but sits inside the aisle, and one object with two colliders.
        GameObject* counter = Box("Counter", aisle, {0, 0.5f, -3}, {2, 1, 1});
        counter->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        // The centre is relative to the object: at y = 0.5 an offset of 1 puts this collider at y
        // = 1.5, the counterTop piece expected below.
        counter->GetComponents<BoxCollider>()[1]->SetCenter({0, 1, 0});
        Box("Outside", nullptr, {10, 0.5f, 0}, {1, 1, 1});
        Box("Outside sign", nullptr, {10, 0.5f, 5}, {1, 1, 1})->SetLayer(5);
        surface = store->AddComponent<NavMeshSurface>();
        // Another world's colliders are never this surface's.
        other.emplace();
        other->CreateGameObject("Elsewhere")->AddComponent<BoxCollider>()->SetSize({4, 4, 4});
    }
    // Positions are in world space whatever the parent: the shelf set to x = 2 stays there
    // although its aisle is also at x = 2. A null parent makes a top-level object.
    GameObject* Box(const std::string& name, GameObject* parent, glm::vec3 pos, glm::vec3 size) {
        GameObject* g = world.CreateGameObject(name, parent ? parent->transform() : nullptr);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    World world;
    std::optional<World> other;
    GameObject* store = nullptr;
    GameObject* stored = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavSources, CollectedCollidersByModeAndLayers) {
    // Sizes are full extents, as set on the colliders; they are halved when the expected boxes are
    // added.
    struct Piece {
        glm::vec3 centre, size;
        bool walkable;
    };
    const Piece floor{{0, -0.5f, 0}, {8, 1, 8}, true}, shelf{{2, 1, 0}, {1, 2, 1}, true},
        coolerWalk{{2, 1, 2}, {1, 2, 1}, true}, coolerBlock{{2, 1, 2}, {1, 2, 1}, false},
        counter{{0, 0.5f, -3}, {2, 1, 1}, true}, counterTop{{0, 1.5f, -3}, {1, 1, 1}, true},
        lift{{-2, 0.25f, 3}, {2, 0.5f, 2}, true}, rail{{-1, 0.75f, 3}, {0.5f, 0.5f, 2}, true},
        outside{{10, 0.5f, 0}, {1, 1, 1}, true}, signBlock{{10, 0.5f, 5}, {1, 1, 1}, false},
        signWalk{{10, 0.5f, 5}, {1, 1, 1}, true};
    struct Case {
        const char* name;
        NavMeshCollectObjects what;
        int walkable, obstacles;
        std::vector<Piece> expected;
    };
    // The order of the pieces matters, since vertices and indices are compared as whole lists. The
    // counter was made after the lift but comes first, because it belongs to the aisle. A layer on
    // both masks counts as an obstacle.
    const std::vector<Case> cases = {
        {"children, every layer walkable", NavMeshCollectObjects::Children, ~0, 0,
         {floor, shelf, coolerWalk, counter, counterTop, lift, rail}},
        {"children, layer 5 blocks", NavMeshCollectObjects::Children, ~(1 << 5), 1 << 5,
         {floor, shelf, coolerBlock, counter, counterTop, lift, rail}},
        {"children, layer 5 only", NavMeshCollectObjects::Children, 0, 1 << 5, {coolerBlock}},
        {"all, every layer walkable", NavMeshCollectObjects::All, ~0, 0,
         {floor, shelf, coolerWalk, counter, counterTop, lift, rail, outside, signWalk}},
        {"all, layer 5 blocks", NavMeshCollectObjects::All, ~(1 << 5), 1 << 5,
         {floor, shelf, coolerBlock, counter, counterTop, lift, rail, outside, signBlock}},
        {"all, layer 5 on both masks blocks", NavMeshCollectObjects::All, ~0, 1 << 5,
         {floor, shelf, coolerBlock, counter, counterTop, lift, rail, outside, signBlock}},
        {"all, nothing on the masks", NavMeshCollectObjects::All, 0, 0, {}},
    };
    const glm::quat none(1, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface->SetCollectObjects(c.what);
        surface->SetWalkableLayers(LayerMask(c.walkable));
        surface->SetObstacleLayers(LayerMask(c.obstacles));
        NavMeshSource expected;
        for (const Piece& p : c.expected) expected.AddBox(p.centre, p.size * 0.5f, none, p.walkable);
        const NavMeshSource got = surface->CollectSources();
        EXPECT_EQ(got.TriangleCount(), expected.TriangleCount());
        EXPECT_EQ(got.Vertices(), expected.Vertices());
        EXPECT_EQ(got.Indices(), expected.Indices());
        EXPECT_EQ(got.Walkable(), expected.Walkable());
    }
}

TEST_F(NavSources, ActivatingAndDisablingChangeWhatIsCollected) {
    surface->SetCollectObjects(NavMeshCollectObjects::All);
    const int before = surface->CollectSources().TriangleCount();
    stored->SetActive(true);
    // A box is 12 triangles, and activating the stored object brings back two boxes, itself and
    // the one inside it. Disabling its collider takes away just its own 12; deactivating the
    // object takes away the child's as well.
    EXPECT_EQ(surface->CollectSources().TriangleCount(), before + 2 * 12);
    stored->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(surface->CollectSources().TriangleCount(), before + 12);
    stored->SetActive(false);
    EXPECT_EQ(surface->CollectSources().TriangleCount(), before);
}

// Collecting the whole scene asks the physics for its enabled colliders instead of walking every
// object: whatever order they were switched on in, moved about or switched off, it finds what a
// walk of the scene finds (here: the same surface collecting its children, which hold it all), in
// the same order; and while the scene is being woken it still sees what is on but not yet awake.
class CollectsOnWake : public Behaviour {
    ENGINE_COMPONENT(CollectsOnWake)
public:
    NavMeshSurface* surface = nullptr;
    // Stays at -1 if nothing was collected on waking, which a count of 0 would not tell apart from
    // an empty result.
    int triangles = -1;
    void OnEnable() override {
        if (surface) triangles = surface->CollectSources().TriangleCount();
    }
};

TEST(NavSourcesOfTheWholeScene, FindWhatAWalkFinds) {
    World world;
    GameObject* scene = world.CreateGameObject("Scene");
    auto* surface = scene->AddComponent<NavMeshSurface>();
    std::vector<GameObject*> boxes;
    std::vector<GameObject*> groups;
    for (int g = 0; g < 4; ++g) groups.push_back(world.CreateGameObject("Group", scene->transform()));
    for (int i = 0; i < 24; ++i) {
        GameObject* box = world.CreateGameObject("Box", groups[i % 4]->transform());
        // Places and sizes vary from box to box, so a box listed out of order changes the vertices
        // and cannot pass unnoticed.
        box->transform()->SetPosition({static_cast<float>(i), 0.5f * static_cast<float>(i % 3), 0});
        auto* collider = box->AddComponent<BoxCollider>();
        collider->SetSize({0.5f + 0.1f * static_cast<float>(i % 5), 1, 1});
        // Created switched off, so that the order of switching on is decided by the loops below
        // and not by the order of creation.
        collider->SetEnabled(false);
        boxes.push_back(box);
    }
    // The two modes are comparable because all the colliders are under the surface's object. The
    // triangle count is returned for the checks on the copy.
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        surface->SetCollectObjects(NavMeshCollectObjects::Children);
        const NavMeshSource walked = surface->CollectSources();
        surface->SetCollectObjects(NavMeshCollectObjects::All);
        const NavMeshSource listed = surface->CollectSources();
        EXPECT_EQ(listed.Vertices(), walked.Vertices());
        EXPECT_EQ(listed.Indices(), walked.Indices());
        EXPECT_EQ(listed.Walkable(), walked.Walkable());
        return walked.TriangleCount();
    };
    // Switched on back to front and in a stride, then some moved to other groups and turned off.
    for (int i = 23; i >= 0; i -= 3) boxes[i]->GetComponent<BoxCollider>()->SetEnabled(true);
    // Boxes 20, 14, 8 and 2 are already on from the first loop and must not be listed twice. In
    // all 16 boxes are on: the 12 even ones and 23, 17, 11 and 5.
    for (int i = 0; i < 24; i += 2) boxes[i]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_GT(same("switched on out of order"), 0);
    boxes[3]->transform()->SetParent(groups[0]->transform());
    // Box 20 now hangs under box 1, whose own collider is off; it is still collected until group 1
    // is deactivated, which hides the whole branch.
    boxes[20]->transform()->SetParent(boxes[1]->transform());
    groups[2]->transform()->SetAsFirstSibling();
    boxes[6]->GetComponent<BoxCollider>()->SetEnabled(false);
    groups[1]->SetActive(false);
    same("moved, reordered and switched off");
    groups[1]->SetActive(true);
    world.DestroyImmediate(boxes[0]);
    // Of the 16 boxes, number 6 is off and number 0 is gone, which leaves 14, or 168 triangles.
    const int one = same("switched back on and one destroyed");

    // A copy of the scene made while waking is held back wakes in hierarchy order: a component at
    // its top collecting as it wakes sees the colliders below it that are not awake yet.
    world.SuspendActivation();
    GameObject* copy = world.Instantiate(scene);
    auto* probe = copy->transform()->GetChild(0)->gameObject()->AddComponent<CollectsOnWake>();
    // Has to be set before activation resumes: OnEnable collects nothing while the surface is
    // null.
    probe->surface = copy->GetComponent<NavMeshSurface>();
    probe->surface->SetCollectObjects(NavMeshCollectObjects::All);
    world.ResumeActivation();
    // The original and the copy share the world, so collecting everything finds both: 2 * 168 =
    // 336 triangles, the same during waking as after it.
    EXPECT_EQ(probe->triangles, 2 * one);
    EXPECT_EQ(probe->surface->CollectSources().TriangleCount(), 2 * one);
}

}  // namespace
