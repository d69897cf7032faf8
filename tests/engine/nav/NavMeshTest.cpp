/*
 * Checks navigation mesh building and path queries on small scenes made of boxes. Each case
 * collects walkable and blocking boxes in a NavMeshSource, passes it to NavMesh::Build, then asks
 * the mesh for paths or snapped points and judges them by status, corners and length. A mesh
 * answers for its latest build, which the cases that build more than once on one object rely on.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSource;

// glm takes w first, so this is the identity rotation and the boxes stay axis-aligned.
const glm::quat kNoTurn(1, 0, 0, 0);

// A 20 m x 20 m floor, top at y = 0.
NavMeshSource Floor() {
    NavMeshSource src;
    src.AddBox({0, -0.1f, 0}, {10, 0.1f, 10}, kNoTurn, true);
    return src;
}

void AddWall(NavMeshSource& src, glm::vec3 center, glm::vec3 half) { src.AddBox(center, half, kNoTurn, false); }

TEST(NavMesh, OpenFloorGivesStraightCompletePath) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Floor()));
    EXPECT_GT(mesh.PolygonCount(), 0);
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({-5, 0, -5}, {5, 0, 5}, path), NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(path.Length(), glm::length(glm::vec3(10, 0, 10)), 0.2f);
    EXPECT_NEAR(path.corners().back().x, 5.f, 0.05f);
}

TEST(NavMesh, CorridorKeepsThePathBetweenItsWalls) {
    NavMeshSource src = Floor();
    // A corridor along Z between x = -1.5 and x = 1.5, open at both ends.
    AddWall(src, {-1.6f, 1, 0}, {0.1f, 1, 6});
    AddWall(src, {1.6f, 1, 0}, {0.1f, 1, 6});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(src));
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({0, 0, -8}, {0, 0, 8}, path), NavMeshPathStatus::PathComplete);
    for (auto& c : path.corners()) EXPECT_LT(std::abs(c.x), 1.5f);
    EXPECT_NEAR(path.Length(), 16.f, 0.2f);
    // Inside the walls, within the agent's radius, is not walkable: a point there snaps out of it.
    auto onMesh = mesh.SamplePosition({1.3f, 0, 0}, 1.f);
    ASSERT_TRUE(onMesh);
    // The point is 0.2 m from the inner face at x = 1.5. The outer face at 1.7 is close too, so
    // this bound also rejects a snap through the wall.
    EXPECT_LT(onMesh->x, 1.3f);
}

TEST(NavMesh, ObstacleIsWalkedAround) {
    NavMeshSource src = Floor();
    AddWall(src, {0, 1, 0}, {3, 1, 0.5f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(src));
    NavMeshPath path;
    ASSERT_EQ(mesh.CalculatePath({0, 0, -4}, {0, 0, 4}, path), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners().size(), 2u);
    // The direct line of 8 m is blocked; hugging the box round its end at x = 3 takes about 4.6 +
    // 1 + 4.6 = 10.2 m.
    EXPECT_GT(path.Length(), 8.5f);
    for (auto& c : path.corners()) {
        bool insideObstacle = std::abs(c.x) < 3.f && std::abs(c.z) < 0.5f;
        EXPECT_FALSE(insideObstacle) << c.x << "," << c.z;
    }
}

TEST(NavMesh, BadDestinationsAndStarts) {
    NavMeshSource src = Floor();
    // A closed room in the corner: its floor is mesh but nothing outside reaches it.
    AddWall(src, {6, 1, 3}, {4, 1, 0.2f});
    // This wall spans x 1.8 to 2.2 and z 3 to 10, the one above x 2 to 10 and z 2.8 to 3.2, so
    // they overlap at the corner and run to the floor's edges.
    AddWall(src, {2, 1, 6.5f}, {0.2f, 1, 3.5f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(src));
    struct Case {
        const char* name;
        glm::vec3 from, to;
        NavMeshPathStatus expected;
    };
    // A destination 4 m past the edge at x = 10 still gives a partial path, one about 127 m off
    // gives none. The last case ends 0.2 m from the wall face at x = 1.8 and still counts as
    // complete.
    const Case cases[] = {
        {"destination beside the floor edge", {0, 0, 0}, {14, 0, 0}, NavMeshPathStatus::PathPartial},
        {"destination far off the mesh", {0, 0, 0}, {100, 0, 100}, NavMeshPathStatus::PathInvalid},
        {"destination high above the floor", {0, 0, 0}, {0, 40, 0}, NavMeshPathStatus::PathInvalid},
        {"destination in a closed room", {-5, 0, -5}, {6, 0, 7}, NavMeshPathStatus::PathPartial},
        {"start off the mesh", {100, 0, 0}, {0, 0, 0}, NavMeshPathStatus::PathInvalid},
        {"destination within the agent radius of a wall", {0, 0, -5}, {1.6f, 0, 5}, NavMeshPathStatus::PathComplete},
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        EXPECT_EQ(mesh.CalculatePath(c.from, c.to, path), c.expected) << c.name;
        EXPECT_EQ(path.status(), c.expected) << c.name;
        if (c.expected == NavMeshPathStatus::PathInvalid) EXPECT_TRUE(path.corners().empty()) << c.name;
        else EXPECT_GE(path.corners().size(), 2u) << c.name;
    }
}

TEST(NavMesh, RebuildWithoutTheWallOpensTheDoor) {
    NavMeshSource closed = Floor();
    // The half width of 10.5 m overshoots the floor's 10 m on both sides, leaving no gap to slip
    // round.
    AddWall(closed, {0, 1, 0}, {10.5f, 1, 0.2f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(closed));
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, path), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().z, 0.f);

    // The same mesh and path objects are reused, so old polygons or corners left behind would fail
    // the checks below.
    ASSERT_TRUE(mesh.Build(Floor()));
    EXPECT_EQ(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, path), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners().back().z, 5.f, 0.05f);
}

TEST(NavMesh, NoGeometryGivesEmptyMeshAndFailingQueries) {
    engine::LogCapture log;
    NavMesh mesh;
    NavMeshSource none;
    EXPECT_FALSE(mesh.Build(none));
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_TRUE(log.Contains("empty"));
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 5.f));

    NavMeshSource onlyWalls;
    // The box has a flat top at y = 2, but it was added as not walkable, so no mesh may form on
    // it.
    AddWall(onlyWalls, {0, 1, 0}, {5, 1, 5});
    EXPECT_FALSE(mesh.Build(onlyWalls));
    EXPECT_TRUE(mesh.IsEmpty());

    // A floor too small for the agent's radius leaves nothing walkable either.
    NavMeshSource tiny;
    tiny.AddBox({0, -0.1f, 0}, {0.3f, 0.1f, 0.3f}, kNoTurn, true);
    EXPECT_FALSE(mesh.Build(tiny));
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {0.1f, 0, 0.1f}, path), NavMeshPathStatus::PathInvalid);
}

}  // namespace
