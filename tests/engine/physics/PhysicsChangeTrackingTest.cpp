// The physics follows only what changed: bodies are synced from the transforms that moved (or
// whose parents moved), the ray tree from the bodies that moved, and a world at rest is not
// stepped. These cases check that nothing that did change is missed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

class ContactNames : public Behaviour {
    ENGINE_COMPONENT(ContactNames)
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* other) override { events.push_back("TriggerEnter:" + other->gameObject()->name()); }
    void OnTriggerStay(Collider* other) override { events.push_back("TriggerStay:" + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("TriggerExit:" + other->gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override { events.push_back("CollisionEnter:" + c.gameObject()->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.gameObject()->name()); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::string Sequence() const {
        std::string out, last;
        for (auto& e : events) {
            if (e == last) continue;
            if (!out.empty()) out += ",";
            out += e;
            last = e;
        }
        return out;
    }
};

class PhysicsChangeTracking : public ::testing::Test {
protected:
    void SetUp() override { Physics::autoSimulation = true; }
    void TearDown() override { Physics::autoSimulation = true; }

    GameObject* Empty(const std::string& name, glm::vec3 pos, Transform* parent = nullptr) {
        GameObject* g = world.CreateGameObject(name, parent);
        g->transform()->SetPosition(pos);
        return g;
    }
    GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f), Transform* parent = nullptr) {
        GameObject* g = Empty(name, pos, parent);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // The name of what a ray straight down through (x, z) meets first, or "".
    std::string Below(float x, float z, int mask = Physics::AllLayers) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 20.f, z}, {0, -1, 0}, hit, 100.f, mask)) return "";
        return hit.gameObject()->name();
    }
    PhysicsWorld& Bodies() { return world.GetSystem<PhysicsSystem>().world(); }

    World world;
};

// A collider follows whatever moves it: its own transform, a parent or grandparent, a new parent
// after it was moved under it, and its object's layer.
TEST_F(PhysicsChangeTracking, CollidersFollowEveryChangeAboveThem) {
    struct Case {
        const char* name;
        std::function<void(GameObject* grand, GameObject* parent, GameObject* other, GameObject* box)> change;
        float x;                 // where the box stands afterwards (it starts at x = 0)
        int layer = 0;           // the box's layer afterwards
    };
    const Case cases[] = {
        {"own transform", [](GameObject*, GameObject*, GameObject*, GameObject* b) { b->transform()->SetPosition({3, 0, 0}); }, 3.f},
        {"parent", [](GameObject*, GameObject* p, GameObject*, GameObject*) { p->transform()->SetPosition({4, 0, 0}); }, 4.f},
        {"grandparent", [](GameObject* g, GameObject*, GameObject*, GameObject*) { g->transform()->SetLocalPosition({5, 0, 0}); }, 5.f},
        {"grandparent turned",
         [](GameObject* g, GameObject*, GameObject*, GameObject* b) {
             b->transform()->SetPosition({2, 0, 0});
             g->transform()->SetLocalRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0, 1, 0)));
         },
         -2.f},
        {"moved under another parent, which then moves",
         [](GameObject*, GameObject*, GameObject* o, GameObject* b) {
             b->transform()->SetParent(o->transform());
             o->transform()->SetPosition({6, 0, 0});
         },
         6.f},
        {"the old parent moves after it left",
         [](GameObject*, GameObject* p, GameObject* o, GameObject* b) {
             b->transform()->SetParent(o->transform());
             p->transform()->SetPosition({7, 0, 0});
         },
         0.f},
        {"layer", [](GameObject*, GameObject*, GameObject*, GameObject* b) { b->SetLayer(5); }, 0.f, 5},
    };
    for (const Case& c : cases) {
        GameObject* grand = Empty("Grand", {0, 0, 0});
        GameObject* parent = Empty("Parent", {0, 0, 0}, grand->transform());
        GameObject* other = Empty("Other", {0, 0, 0});
        GameObject* box = Box("Box", {0, 0, 0}, glm::vec3(1.f), parent->transform());
        // Settled first: the world has stepped and the ray tree is built.
        world.StepFrames(3, 0.02f);
        ASSERT_EQ(Below(0, 0), "Box") << c.name;
        c.change(grand, parent, other, box);
        world.Step(0.02f);
        EXPECT_EQ(Below(c.x, 0, 1 << c.layer), "Box") << c.name;
        if (c.x != 0.f) {
            EXPECT_EQ(Below(0, 0), "") << c.name;
        }
        if (c.layer != 0) {
            EXPECT_EQ(Below(0, 0, 1), "") << c.name;
        }
        world.DestroyAll();
    }
}

// Colliders switched off and on, destroyed with their parents, or under a parent destroyed while
// it was moving, leave nothing behind that a later move trips over.
TEST_F(PhysicsChangeTracking, WatchesGoWithTheirColliders) {
    GameObject* parent = Empty("Parent", {0, 0, 0});
    GameObject* box = Box("Box", {0, 0, 0}, glm::vec3(1.f), parent->transform());
    GameObject* other = Box("Other", {3, 0, 0}, glm::vec3(1.f), parent->transform());
    world.StepFrames(2, 0.02f);
    EXPECT_TRUE(parent->transform()->HasMoveWatchesBelow());
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    other->SetActive(false);
    EXPECT_FALSE(parent->transform()->HasMoveWatchesBelow());
    parent->transform()->SetPosition({0, 0, 2});
    world.Step(0.02f);
    EXPECT_EQ(Below(0, 2), "");
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Below(0, 2), "Box");
    // Moved, then destroyed in the same frame: the sync finds nothing to follow.
    parent->transform()->SetPosition({0, 0, 4});
    world.DestroyImmediate(parent);
    world.Step(0.02f);
    EXPECT_EQ(Below(0, 4), "");
    EXPECT_EQ(world.GetSystem<PhysicsSystem>().ColliderCount(), 0);
}

// A box asleep costs nothing, yet a box woken and moved, pushed, or teleported is where rays
// look for it; so is a kinematic body carried about between steps, however long it travels.
TEST_F(PhysicsChangeTracking, RaysFindBodiesWokenAndMoved) {
    Floor();
    GameObject* box = Box("Box", {0, 0.5f, 0});
    auto* rb = box->AddComponent<Rigidbody>();
    world.StepSeconds(4.f, 0.02f);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(Bodies().IsAtRest());
    EXPECT_EQ(Below(0, 0), "Box");

    // Woken and pushed: it slides away, and the ray follows it.
    rb->WakeUp();
    EXPECT_FALSE(Bodies().IsAtRest());
    rb->SetVelocity({3, 0, 0});
    world.StepSeconds(0.5f, 0.02f);
    const float x = box->transform()->position().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_EQ(Below(x, 0), "Box");
    // Asleep again, then put somewhere else by its transform.
    world.StepSeconds(4.f, 0.02f);
    ASSERT_TRUE(rb->IsSleeping());
    box->transform()->SetPosition({-4, 0.5f, 3});
    world.Step(0.02f);
    EXPECT_EQ(Below(-4, 3), "Box");
    EXPECT_EQ(Below(x, 0), "Floor");

    // A kinematic body carried along a path, one step at a time: its entry is refitted over and
    // over and the tree is built afresh now and then.
    GameObject* held = Box("Held", {0, 2, 0}, glm::vec3(0.4f));
    auto* heldBody = held->AddComponent<Rigidbody>();
    heldBody->SetIsKinematic(true);
    for (int i = 0; i < 150; ++i) {
        const float hx = -8.f + 0.1f * static_cast<float>(i);
        held->transform()->SetPosition({hx, 2, 6});
        world.Step(0.02f);
        ASSERT_EQ(Below(hx, 6), "Held") << "step " << i;
        if (i > 0) {
            ASSERT_EQ(Below(hx - 0.5f, 6), "Floor") << "step " << i;
        }
    }
}

// Contacts are told the same way whether the bodies sleep or not: one enter, stays for triggers
// while asleep, and the exit when a sleeping body is taken away.
TEST_F(PhysicsChangeTracking, ContactsAcrossSleep) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactNames>();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactNames>();
    GameObject* box = Box("Box", {0, 0.6f, 0}, glm::vec3(0.5f));
    auto* rb = box->AddComponent<Rigidbody>();
    world.StepSeconds(5.f, 0.02f);
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_TRUE(Bodies().IsAtRest());
    EXPECT_EQ(floorLog->Sequence(), "CollisionEnter:Box");
    EXPECT_EQ(zoneLog->Sequence(), "TriggerEnter:Box,TriggerStay:Box");
    floorLog->events.clear();
    zoneLog->events.clear();

    // At rest: the trigger keeps hearing it stays, the floor hears nothing.
    world.StepFrames(10, 0.02f);
    EXPECT_TRUE(floorLog->events.empty());
    EXPECT_EQ(zoneLog->Count("TriggerStay:Box"), 10);
    EXPECT_EQ(zoneLog->Sequence(), "TriggerStay:Box");
    zoneLog->events.clear();

    // Lifted out of the zone while asleep: both contacts end, once.
    box->transform()->SetPosition({0, 6, 0});
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(floorLog->Sequence(), "CollisionExit:Box");
    EXPECT_EQ(zoneLog->Sequence(), "TriggerExit:Box");
    // It falls back through the zone onto the floor: they begin again.
    world.StepSeconds(2.f, 0.02f);
    EXPECT_EQ(floorLog->Sequence(), "CollisionExit:Box,CollisionEnter:Box");
    EXPECT_EQ(floorLog->Count("CollisionEnter:Box"), 1);
    EXPECT_EQ(zoneLog->Sequence(), "TriggerExit:Box,TriggerEnter:Box,TriggerStay:Box");
}

// The world at rest: a step changes nothing until something does; any change to a body or the
// world brings the steps back.
TEST(PhysicsWorldRest, AnyChangeEndsTheRest) {
    auto box = [](glm::vec3 half) {
        PhysicsShape s;
        s.kind = PhysicsShapeKind::Box;
        s.halfExtents = half;
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, int floor, int body, int kinematic)> change;
        bool staysAtRest;
    };
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, int, int, int) {}, true},
        {"static put back where it is", [](PhysicsWorld& w, int f, int, int) { w.SetPose(f, {0, -0.5f, 0}, {1, 0, 0, 0}); }, true},
        {"kinematic put back where it is", [](PhysicsWorld& w, int, int, int k) { w.SetPose(k, {5, 1, 0}, {1, 0, 0, 0}); }, true},
        {"kinematic moved", [](PhysicsWorld& w, int, int, int k) { w.SetPose(k, {5, 1.5f, 0}, {1, 0, 0, 0}); }, false},
        {"sleeping body put back where it is (it wakes)",
         [](PhysicsWorld& w, int, int b, int) {
             glm::vec3 p;
             glm::quat q;
             w.GetPose(b, p, q);
             w.SetPose(b, p, q);
         },
         false},
        {"woken", [](PhysicsWorld& w, int, int b, int) { w.WakeUp(b); }, false},
        {"pushed", [](PhysicsWorld& w, int, int b, int) { w.ApplyCentralImpulse(b, {0, 1, 0}); }, false},
        {"speed set", [](PhysicsWorld& w, int, int b, int) { w.SetLinearVelocity(b, {1, 0, 0}); }, false},
        {"gravity changed", [](PhysicsWorld& w, int, int, int) { w.SetGravity({0, -5, 0}); }, false},
        {"layers changed", [](PhysicsWorld& w, int, int, int) { w.SetLayerCollision(0, 0, true); }, false},
        {"body added", [](PhysicsWorld& w, int, int, int) {
             PhysicsBodyDesc d;
             d.position = {-5, 1, 0};
             w.CreateBody(d);
         }, false},
        {"body removed", [](PhysicsWorld& w, int, int, int k) { w.DestroyBody(k); }, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        PhysicsBodyDesc floor;
        floor.position = {0, -0.5f, 0};
        floor.shapes = {box({20, 0.5f, 20})};
        const int f = w.CreateBody(floor);
        PhysicsBodyDesc dyn;
        dyn.type = PhysicsBodyType::Dynamic;
        dyn.position = {0, 0.5f, 0};
        dyn.shapes = {box({0.5f, 0.5f, 0.5f})};
        const int b = w.CreateBody(dyn);
        PhysicsBodyDesc kin;
        kin.type = PhysicsBodyType::Kinematic;
        kin.position = {5, 1, 0};
        kin.shapes = {box({0.5f, 0.5f, 0.5f})};
        const int k = w.CreateBody(kin);
        for (int i = 0; i < 300 && !w.IsAtRest(); ++i) w.Step(0.02f);
        ASSERT_TRUE(w.IsAtRest()) << c.name;
        ASSERT_TRUE(w.IsSleeping(b)) << c.name;
        ASSERT_TRUE(w.AwakeBodies().empty()) << c.name;
        const auto contacts = w.Contacts().size();
        EXPECT_GT(contacts, 0u) << c.name;
        const auto stamp = w.ContactsStamp();
        w.Step(0.02f);
        EXPECT_EQ(w.ContactsStamp(), stamp) << c.name;  // the step was not run
        c.change(w, f, b, k);
        EXPECT_EQ(w.IsAtRest(), c.staysAtRest) << c.name;
        w.Step(0.02f);
        EXPECT_EQ(w.ContactsStamp() == stamp, c.staysAtRest) << c.name;
    }
}

}  // namespace
