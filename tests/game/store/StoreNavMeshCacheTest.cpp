// The store's walkable area at a launch: read back from the data folder when the last launch
// left the mesh of the same layout there, from the mesh baked into the assets on a first launch
// of the authored layout, and built as before otherwise; always the mesh a build makes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/storage/Resources.h"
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
    std::string bakedBytes;
    std::vector<std::vector<glm::vec3>> paths;
};

engine::NavMeshSurface* StoreSurface() {
    engine::GameObject* store = engine::GameObject::Find("Store");
    return store ? store->GetComponent<engine::NavMeshSurface>() : nullptr;
}

// `builds`: the store's surface is given nothing to read, so the launch builds its mesh.
Seen Launch(const std::vector<std::pair<std::string, std::string>>& files = {}, bool builds = false) {
    StoreScene scene({}, files, [builds](engine::World&) {
        engine::NavMeshSurface* surface = StoreSurface();
        ASSERT_NE(surface, nullptr);
        if (!builds) return;
        surface->SetCacheFile("");
        surface->SetBakedFile("");
    });
    Seen seen;
    engine::NavMeshSurface* surface = scene.market().NavMesh.Get();
    EXPECT_EQ(surface, StoreSurface());
    if (!surface) return seen;
    seen.origin = surface->lastOrigin();
    seen.mesh = surface->navMesh().Data();
    seen.cacheName = surface->cacheFile();
    if (auto baked = engine::Resources::Find(surface->bakedFile())) seen.bakedBytes = ReadAll(*baked);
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

TEST(StoreNavMeshCache, AFirstLaunchReadsTheBakedMeshOfTheAuthoredStoreWhichIsTheBuiltOne) {
    const Seen built = Launch({}, true);
    EXPECT_EQ(built.origin, Origin::Built);
    ASSERT_FALSE(built.mesh.empty());
    const Seen first = Launch();
    EXPECT_EQ(first.origin, Origin::Baked)
        << "assets/Navigation/Store.navmesh does not fit the authored store: run scripts/bake_navmesh.sh";
    ASSERT_FALSE(first.cacheName.empty()) << "the store keeps its mesh in the data folder";
    EXPECT_EQ(first.mesh, built.mesh);
    EXPECT_EQ(first.paths, built.paths);

    // The data folder keeps a mesh the way the assets do; a launch finding it reads it first.
    ASSERT_FALSE(first.bakedBytes.empty());
    const Seen kept = Launch({{first.cacheName, first.bakedBytes}});
    EXPECT_EQ(kept.origin, Origin::Cached);
    EXPECT_EQ(kept.mesh, built.mesh);
    EXPECT_EQ(kept.paths, built.paths);

    // A damaged one costs only its reading.
    std::string damaged = first.bakedBytes;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x21);
    const Seen third = Launch({{first.cacheName, damaged}});
    EXPECT_EQ(third.origin, Origin::Baked);
    EXPECT_EQ(third.mesh, built.mesh);
    EXPECT_EQ(third.paths, built.paths);
}

}  // namespace
