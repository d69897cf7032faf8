/*
 * Drives path components through a World in fixed 0.02 s steps and checks where the follower ends
 * up. A path object holds the points and turns distance into world position; a follower on another
 * object advances along it each step, turns it to the direction of travel and raises an event at
 * the end. Expected positions are speed times time, so tolerances allow for about a step of drift.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"

namespace {

using namespace engine;

class Following : public ::testing::Test {
protected:
    // The points are local to the new object, which stands at `at`. Polyline keeps the length
    // equal to the sum of the straight legs, so expected distances can be worked out by hand. The
    // world owns the object, so the pointer lasts only until that object is destroyed.
    SplinePath* Path(std::vector<glm::vec3> pts, glm::vec3 at = glm::vec3(0.f)) {
        GameObject* g = world.CreateGameObject("Path");
        g->transform()->SetPosition(at);
        auto* p = g->AddComponent<SplinePath>();
        p->SetType(SplineType::Polyline);
        p->SetPoints(std::move(pts));
        return p;
    }
    World world;
};

TEST_F(Following, PathPointsFollowTheirObject) {
    SplinePath* p = Path({{0, 0, 0}, {0, 0, 10}}, {5, 0, 0});
    EXPECT_EQ(p->EvaluatePosition(4.f), glm::vec3(5, 0, 4));
    // A yaw of 90 degrees turns local +Z into +X, so 4 m along the path from x = 5 gives x = 9 and
    // z = 0.
    p->transform()->SetEulerAngles({0, 90, 0});  // the path now runs along +X
    glm::vec3 q = p->EvaluatePosition(4.f);
    EXPECT_NEAR(q.x, 9.f, 1e-4f);
    EXPECT_NEAR(q.z, 0.f, 1e-4f);
}

TEST_F(Following, FollowsAtSpeedPausesAndRaisesTheEndOnce) {
    SplinePath* in = Path({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    GameObject* car = world.CreateGameObject("Car");
    auto* f = car->AddComponent<SplineFollower>();
    f->SetFollow(false);
    f->SetSpline(in);
    f->SetFollowSpeed(5.f);
    // Placement has to work while following is off, setting both the position and the facing.
    f->PlaceAtStart();
    EXPECT_EQ(car->transform()->position(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::dot(car->transform()->forward(), glm::vec3(0, 0, 1)), 1.f, 1e-4f);
    std::vector<double> ends;
    f->onEndReached.Subscribe([&](double at) { ends.push_back(at); });
    world.StepSeconds(1.f, 0.02f);
    EXPECT_EQ(car->transform()->position(), glm::vec3(0, 0, 0));  // following is off
    f->SetFollow(true);
    world.StepSeconds(1.f, 0.02f);
    EXPECT_NEAR(car->transform()->position().z, 5.f, 0.11f);
    f->SetFollow(false);  // paused by an obstacle
    world.StepSeconds(1.f, 0.02f);
    EXPECT_NEAR(car->transform()->position().z, 5.f, 0.11f);
    f->SetFollow(true);
    // 5 m were covered before the pause, and 1.6 s at 5 m/s adds 8. Of the 13 m, 10 use up the
    // first leg, leaving x = 3 on the second.
    world.StepSeconds(1.6f, 0.02f);
    EXPECT_NEAR(car->transform()->position().x, 3.f, 0.15f);  // round the corner
    EXPECT_NEAR(glm::dot(car->transform()->forward(), glm::vec3(1, 0, 0)), 1.f, 1e-3f);
    // Only 7 m remain but 15 would be covered, so the follower must stop exactly on the last point
    // and not raise the end again on later steps.
    world.StepSeconds(3.f, 0.02f);
    EXPECT_EQ(car->transform()->position(), glm::vec3(10, 0, 10));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], 1.0);
    EXPECT_FLOAT_EQ(f->percent(), 1.f);
}

TEST_F(Following, EndHandlerMayHandOverTheNextPath) {
    SplinePath* in = Path({{0, 0, 0}, {0, 0, 2}});
    SplinePath* out = Path({{0, 0, 2}, {0, 0, 20}});
    GameObject* truck = world.CreateGameObject("Truck");
    auto* f = truck->AddComponent<SplineFollower>();
    f->SetSpline(in);
    f->SetFollowSpeed(4.f);
    int ends = 0;
    f->onEndReached.Subscribe([&](double) {
        // The spline is swapped from inside the event the follower is raising. The count guard
        // hands over once only.
        if (++ends == 1) f->SetSpline(out);
    });
    world.StepSeconds(2.f, 0.02f);
    EXPECT_EQ(ends, 1);
    // The first path takes 2 m / 4 m/s = 0.5 s, leaving 1.5 s, or 6 m, on the second: z = 8, short
    // of its end at 20, so one end is counted.
    EXPECT_NEAR(truck->transform()->position().z, 2.f + 4.f * 1.5f, 0.2f);
    // Clearing leaves it where it stands.
    glm::vec3 here = truck->transform()->position();
    f->ClearSpline();
    world.StepSeconds(1.f, 0.02f);
    EXPECT_EQ(truck->transform()->position(), here);
    EXPECT_EQ(f->spline(), nullptr);
    // A path destroyed under it reads as none.
    f->SetSpline(out);
    DestroyImmediate(out->gameObject());
    world.StepSeconds(0.5f, 0.02f);
    EXPECT_EQ(truck->transform()->position(), here);
}

}  // namespace
