// The store's walkable area at a launch: read back from the data folder when the last launch
// left the mesh of the same layout there, built as before otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/store/StoreScene.h"

namespace {

using Origin = engine::NavMeshSurface::MeshOrigin;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a launch leaves of the store's navigation.
struct Seen {
    Origin origin = Origin::None;
    std::vector<unsigned char> mesh;
    std::string cacheName;
    std::string cacheBytes;
    std::vector<std::vector<glm::vec3>> paths;
};

Seen Launch(const std::vector<std::pair<std::string, std::string>>& files = {}) {
    StoreScene scene({}, files);
    Seen seen;
    engine::NavMeshSurface* surface = scene.market().NavMesh.Get();
    EXPECT_NE(surface, nullptr);
    if (!surface) return seen;
    seen.origin = surface->lastOrigin();
    seen.mesh = surface->navMesh().Data();
    seen.cacheName = surface->cacheFile();
    seen.cacheBytes = ReadAll(scene.dir / seen.cacheName);
    // From the door to the aisles, as customers walk, and to behind the store's back wall.
    const glm::vec3 door = scene.market().DoorPoint->position();
    for (const glm::vec3& goal : {glm::vec3(-6.f, 0.f, 3.2f), glm::vec3(4.f, 0.f, 4.6f)}) {
        engine::NavMeshPath path;
        EXPECT_EQ(surface->navMesh().CalculatePath(door, goal, path), engine::NavMeshPathStatus::PathComplete)
            << goal.x << "," << goal.z;
        seen.paths.push_back(path.corners());
    }
    engine::NavMeshPath behind;
    EXPECT_NE(surface->navMesh().CalculatePath(door, glm::vec3(0.f, 0.f, 12.f), behind), engine::NavMeshPathStatus::PathInvalid);
    seen.paths.push_back(behind.corners());
    return seen;
}

TEST(StoreNavMeshCache, TheSecondLaunchReadsTheMeshTheFirstBuiltAndADamagedOneIsBuiltAgain) {
    const Seen first = Launch();
    EXPECT_EQ(first.origin, Origin::Built);
    ASSERT_FALSE(first.cacheName.empty()) << "the store keeps its mesh in the data folder";
    ASSERT_FALSE(first.cacheBytes.empty());
    ASSERT_FALSE(first.mesh.empty());

    const Seen second = Launch({{first.cacheName, first.cacheBytes}});
    EXPECT_EQ(second.origin, Origin::Cached);
    EXPECT_EQ(second.mesh, first.mesh);
    EXPECT_EQ(second.paths, first.paths);

    std::string damaged = first.cacheBytes;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x21);
    const Seen third = Launch({{first.cacheName, damaged}});
    EXPECT_EQ(third.origin, Origin::Built);
    EXPECT_EQ(third.mesh, first.mesh);
    EXPECT_EQ(third.paths, first.paths);
    EXPECT_EQ(third.cacheBytes, first.cacheBytes) << "the damaged file is replaced";
}

}  // namespace
