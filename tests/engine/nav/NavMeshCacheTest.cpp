#include "engine/nav/NavMeshCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"
#include "support/DataDirScope.h"
#include "support/TempDir.h"

namespace {

using namespace engine;
using Origin = NavMeshSurface::MeshOrigin;

const glm::quat kNoTurn(1, 0, 0, 0);

// A small store: a floor, its outer walls and two aisles of shelf units, one unit turned. The
// first unit can be moved along X or made floor.
NavMeshSource Store(float firstUnitShift = 0.f, bool firstUnitWalkable = false) {
    NavMeshSource src;
    src.AddBox({0, -0.1f, 0}, {10, 0.1f, 8}, kNoTurn, true);
    src.AddBox({0, 1.5f, -8.1f}, {10.2f, 1.5f, 0.1f}, kNoTurn, false);
    src.AddBox({0, 1.5f, 8.1f}, {10.2f, 1.5f, 0.1f}, kNoTurn, false);
    src.AddBox({-10.1f, 1.5f, 0}, {0.1f, 1.5f, 8.2f}, kNoTurn, false);
    src.AddBox({10.1f, 1.5f, 0}, {0.1f, 1.5f, 8.2f}, kNoTurn, false);
    for (int row = 0; row < 2; ++row)
        for (int u = 0; u < 4; ++u)
            src.AddBox({-6.f + 2.1f * u + (row + u == 0 ? firstUnitShift : 0.f), 1.f, -3.f + 6.f * row},
                       {1.f, 1.f, 0.3f}, kNoTurn, row + u == 0 && firstUnitWalkable);
    src.AddBox({6.f, 0.5f, 0.f}, {0.8f, 0.5f, 0.4f}, glm::angleAxis(0.6f, glm::vec3(0, 1, 0)), false);
    return src;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Paths across the store, through the aisles, to off-mesh places and from outside it: a mesh
// read back must answer each exactly as the built one does.
void ExpectSameAnswers(const NavMesh& built, const NavMesh& other) {
    const std::pair<glm::vec3, glm::vec3> queries[] = {
        {{-9, 0, -7}, {9, 0, 7}},  {{-9, 0, 0}, {9, 0, 0}},   {{0, 0, -6}, {0, 0, 6}},  {{-5, 0, -3}, {5, 0, 3}},
        {{6, 0, 2}, {6, 0, -2}},   {{-8, 0, 6}, {30, 0, 6}},  {{40, 0, 0}, {0, 0, 0}},  {{0, 0, 0}, {0, 20, 0}},
    };
    for (const auto& [from, to] : queries) {
        NavMeshPath a, b;
        EXPECT_EQ(built.CalculatePath(from, to, a), other.CalculatePath(from, to, b));
        EXPECT_EQ(a.corners(), b.corners()) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
        EXPECT_EQ(built.SamplePosition(to, 1.f), other.SamplePosition(to, 1.f));
    }
}

TEST(NavMeshCache, AMeshReadBackIsTheBuiltMeshByteForByte) {
    NavMeshSource src = Store();
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.35f;
    NavMesh built;
    ASSERT_TRUE(built.Build(src, settings));
    ASSERT_FALSE(built.Data().empty());
    const std::uint64_t key = NavMeshCache::Key(src, settings);
    std::string bytes = NavMeshCache::Encode(key, built);

    NavMesh read;
    std::string why;
    ASSERT_TRUE(NavMeshCache::Decode(bytes, key, settings, read, &why)) << why;
    EXPECT_EQ(read.Data(), built.Data());
    EXPECT_EQ(read.PolygonCount(), built.PolygonCount());
    EXPECT_FLOAT_EQ(read.settings().agentRadius, 0.35f);
    ExpectSameAnswers(built, read);

    // A second build of the same inputs makes the same bytes: what makes keeping them sound.
    NavMesh again;
    ASSERT_TRUE(again.Build(src, settings));
    EXPECT_EQ(again.Data(), built.Data());
    // Answers after queries have run on both are still the same (Detour's working copy of the
    // bytes is not the one kept).
    ExpectSameAnswers(read, again);
    EXPECT_EQ(NavMeshCache::Encode(key, read), bytes);
}

TEST(NavMeshCache, TheKeyChangesWithEveryInputTheBuildReads) {
    const NavMeshSource src = Store();
    const NavMeshBuildSettings settings;
    const std::uint64_t key = NavMeshCache::Key(src, settings);
    EXPECT_EQ(NavMeshCache::Key(Store(), NavMeshBuildSettings{}), key) << "the same inputs, the same key";

    struct Case {
        const char* what;
        std::function<void(NavMeshSource&, NavMeshBuildSettings&)> change;
    };
    const Case cases[] = {
        {"a unit moved by a millimetre", [](NavMeshSource& s, NavMeshBuildSettings&) { s = Store(0.001f); }},
        {"a unit that is floor instead", [](NavMeshSource& s, NavMeshBuildSettings&) { s = Store(0.f, true); }},
        {"one more unit", [](NavMeshSource& s, NavMeshBuildSettings&) { s.AddBox({0, 1, 0}, {1, 1, 0.3f}, kNoTurn, false); }},
        {"agent radius", [](NavMeshSource&, NavMeshBuildSettings& b) { b.agentRadius = 0.3f; }},
        {"agent height", [](NavMeshSource&, NavMeshBuildSettings& b) { b.agentHeight = 1.8f; }},
        {"agent climb", [](NavMeshSource&, NavMeshBuildSettings& b) { b.agentClimb = 0.3f; }},
        {"agent slope", [](NavMeshSource&, NavMeshBuildSettings& b) { b.agentSlope = 40.f; }},
        {"cell size", [](NavMeshSource&, NavMeshBuildSettings& b) { b.cellSize = 0.2f; }},
        {"cell height", [](NavMeshSource&, NavMeshBuildSettings& b) { b.cellHeight = 0.05f; }},
        {"smallest region", [](NavMeshSource&, NavMeshBuildSettings& b) { b.minRegionArea = 1.f; }},
    };
    for (const Case& c : cases) {
        NavMeshSource s = Store();
        NavMeshBuildSettings b;
        c.change(s, b);
        EXPECT_NE(NavMeshCache::Key(s, b), key) << c.what;
    }
}

// What a cache file can be on disk besides right: each is refused and the mesh left empty.
TEST(NavMeshCache, MissingStaleShortOrDamagedBytesAreRefused) {
    const NavMeshSource src = Store();
    const NavMeshBuildSettings settings;
    NavMesh built;
    ASSERT_TRUE(built.Build(src, settings));
    const std::uint64_t key = NavMeshCache::Key(src, settings);
    const std::string good = NavMeshCache::Encode(key, built);
    ASSERT_GT(good.size(), 100u);
    auto flipped = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x10);
        return b;
    };
    NavMeshBuildSettings otherSettings;
    otherSettings.agentRadius = 0.25f;
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t key;
        NavMeshBuildSettings settings;
        const char* why;
    };
    const Case cases[] = {
        {"no bytes", "", key, settings, "shorter"},
        {"half a header", good.substr(0, 20), key, settings, "shorter"},
        {"only the header", good.substr(0, 40), key, settings, "cut short"},
        {"cut in the mesh", good.substr(0, good.size() / 2), key, settings, "cut short"},
        {"one byte short", good.substr(0, good.size() - 1), key, settings, "cut short"},
        {"a byte past the mesh", good + "x", key, settings, "cut short"},
        {"another kind of file", "{\"not\": \"a mesh\"}" + std::string(40, ' '), key, settings, "not a navigation mesh"},
        {"a damaged magic", flipped(2), key, settings, "not a navigation mesh"},
        {"another format version", flipped(8), key, settings, "another format"},
        {"a damaged key", flipped(17), key, settings, "other geometry"},
        {"other geometry", good, NavMeshCache::Key(Store(0.5f), settings), settings, "other geometry"},
        {"other settings", good, NavMeshCache::Key(src, otherSettings), otherSettings, "other geometry"},
        {"a damaged size", flipped(24), key, settings, "cut short"},
        {"a damaged checksum", flipped(33), key, settings, "damaged"},
        {"a damaged mesh header", flipped(40 + 12), key, settings, "damaged"},
        {"a damaged polygon", flipped(good.size() / 2), key, settings, "damaged"},
        {"a damaged last byte", flipped(good.size() - 1), key, settings, "damaged"},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(src, settings));
        std::string why;
        EXPECT_FALSE(NavMeshCache::Decode(c.bytes, c.key, c.settings, mesh, &why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(mesh.IsEmpty()) << c.what;
        EXPECT_TRUE(mesh.Data().empty()) << c.what;
    }

    DataDirScope dir;
    NavMesh mesh;
    std::string why;
    EXPECT_FALSE(NavMeshCache::Load("absent.cache", key, settings, mesh, &why));
    EXPECT_TRUE(mesh.IsEmpty());
}

// Bytes that passed the file's checks are still only taken as a mesh when the mesh's own header
// accounts for all of them, so Detour never reads past them.
TEST(NavMeshCache, OnlyAWholeMeshLoads) {
    NavMesh built;
    ASSERT_TRUE(built.Build(Store()));
    const std::vector<unsigned char>& good = built.Data();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> longer = good;
    longer.insert(longer.end(), 4, 0);
    std::vector<unsigned char> badMagic = good;
    badMagic[0] ^= 1;
    std::vector<unsigned char> badVersion = good;
    badVersion[4] ^= 1;
    // The header's counts are its ints from the seventh on: polygons, then vertices.
    std::vector<unsigned char> morePolys = good;
    morePolys[6 * 4] += 1;
    std::vector<unsigned char> moreVertices = good;
    moreVertices[7 * 4] += 1;
    const Case cases[] = {
        {"nothing", {}},
        {"part of a header", {good.begin(), good.begin() + 10}},
        {"all but the last bytes", {good.begin(), good.end() - 4}},
        {"bytes past the mesh", longer},
        {"another magic", badMagic},
        {"another version", badVersion},
        {"more polygons than bytes", morePolys},
        {"more vertices than bytes", moreVertices},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        EXPECT_FALSE(mesh.Load(c.bytes, {})) << c.what;
        EXPECT_TRUE(mesh.IsEmpty()) << c.what;
    }
    NavMesh mesh;
    ASSERT_TRUE(mesh.Load(good, {}));
    ExpectSameAnswers(built, mesh);
}

// The surface the game uses, over the data folder: a launch reads the mesh its last launch kept,
// and whatever is wrong with the file only costs a build.
class SurfaceCache : public ::testing::Test {
protected:
    // One launch: a fresh world loading the store's colliders (the first unit `shift` metres along
    // X) and a surface that, like the game's, builds when the game asks it to.
    struct Launch {
        World world;
        NavMeshSurface* surface = nullptr;
        GameObject* unit = nullptr;
    };
    std::unique_ptr<Launch> Start(float shift = 0.f, const std::string& file = "navmesh.cache", const std::string& baked = "") {
        auto l = std::make_unique<Launch>();
        const std::string text = R"({"objects": [{"name": "Store", "components": [
            {"type": "NavMeshSurface", "fields": {"buildOnEnable": false, "cacheFile": ")" + file +
                                 R"(", "bakedFile": ")" + baked + R"("}}],
          "children": [
            {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 16]}}]},
            {"name": "Unit", "position": [)" + std::to_string(-4.f + shift) + R"(, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.6]}}]},
            {"name": "Other unit", "position": [4, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.6]}}]}]}]})";
        auto r = SceneLoader::LoadText(l->world, text, "store.scene.json");
        EXPECT_TRUE(r.ok) << r.error;
        l->surface = GameObject::Find("Store")->GetComponent<NavMeshSurface>();
        l->unit = GameObject::Find("Unit");
        EXPECT_EQ(l->surface->cacheFile(), file);
        EXPECT_EQ(l->surface->bakedFile(), baked);
        EXPECT_EQ(l->surface->lastOrigin(), Origin::None);
        EXPECT_TRUE(l->surface->BuildNavMesh());
        return l;
    }
    std::filesystem::path File() const { return dir / "navmesh.cache"; }

    DataDirScope dir;
};

TEST_F(SurfaceCache, ALaunchReadsTheMeshTheLastOneBuilt) {
    auto first = Start();
    EXPECT_EQ(first->surface->lastOrigin(), Origin::Built);
    ASSERT_TRUE(std::filesystem::exists(File()));
    const std::vector<unsigned char> builtBytes = first->surface->navMesh().Data();

    auto second = Start();
    EXPECT_EQ(second->surface->lastOrigin(), Origin::Cached);
    EXPECT_EQ(second->surface->navMesh().Data(), builtBytes);
    ExpectSameAnswers(first->surface->navMesh(), second->surface->navMesh());

    // A surface without a cache file builds and writes nothing.
    std::filesystem::remove(File());
    auto plain = Start(0.f, "");
    EXPECT_EQ(plain->surface->lastOrigin(), Origin::Built);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SurfaceCache, ARebuildOfTheSameGeometryKeepsItsMeshAndAMovedUnitBuildsAndIsKept) {
    auto launch = Start();
    const std::vector<unsigned char> before = launch->surface->navMesh().Data();
    const auto writtenAt = std::filesystem::last_write_time(File());
    ASSERT_TRUE(launch->surface->BuildNavMesh());
    EXPECT_EQ(launch->surface->lastOrigin(), Origin::Kept);
    EXPECT_EQ(launch->surface->navMesh().Data(), before);
    EXPECT_EQ(std::filesystem::last_write_time(File()), writtenAt) << "nothing to write";

    // Furniture placed during play: a real build, as before, and the file follows it.
    launch->unit->transform()->SetPosition({-1.f, 1, 0});
    ASSERT_TRUE(launch->surface->BuildNavMesh());
    EXPECT_EQ(launch->surface->lastOrigin(), Origin::Built);
    EXPECT_NE(launch->surface->navMesh().Data(), before);
    EXPECT_FALSE(launch->surface->navMesh().SamplePosition({-1.f, 0, 0}, 0.1f)) << "the unit's new place";
    const std::vector<unsigned char> moved = launch->surface->navMesh().Data();
    launch.reset();

    auto next = Start(3.f);  // the unit where it was left, as its save brings it back
    EXPECT_EQ(next->surface->lastOrigin(), Origin::Cached);
    EXPECT_EQ(next->surface->navMesh().Data(), moved);
    next.reset();
    auto back = Start();  // the old place: another key, so a build
    EXPECT_EQ(back->surface->lastOrigin(), Origin::Built);
    EXPECT_EQ(back->surface->navMesh().Data(), before);

    // A settings change is a change too.
    back->surface->settings().agentRadius = 0.3f;
    ASSERT_TRUE(back->surface->BuildNavMesh());
    EXPECT_EQ(back->surface->lastOrigin(), Origin::Built);
    EXPECT_NE(back->surface->navMesh().Data(), before);
    // Taken away, the mesh is made again on the next build.
    back->surface->RemoveData();
    ASSERT_TRUE(back->surface->BuildNavMesh());
    EXPECT_EQ(back->surface->lastOrigin(), Origin::Cached);
}

TEST_F(SurfaceCache, AnUnusableFileCostsABuildAndIsReplaced) {
    std::vector<unsigned char> built;
    std::string good;
    {
        auto first = Start();
        built = first->surface->navMesh().Data();
        good = ReadAll(File());
    }
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(File()); }},
        {"empty", [&] { WriteAll(File(), ""); }},
        {"truncated", [&] { WriteAll(File(), good.substr(0, good.size() - 7)); }},
        {"corrupt", [&] {
             std::string b = good;
             b[b.size() / 3] = static_cast<char>(b[b.size() / 3] ^ 0x5a);
             WriteAll(File(), b);
         }},
        {"stale: another layout's mesh", [&] { Start(2.f); /* writes its own mesh over the file */ }},
        {"not a file", [&] {
             std::filesystem::remove(File());
             std::filesystem::create_directory(File());
         }},
    };
    for (const Case& c : cases) {
        c.spoil();
        engine::LogCapture log;
        auto launch = Start();
        EXPECT_EQ(launch->surface->lastOrigin(), Origin::Built) << c.what;
        EXPECT_EQ(launch->surface->navMesh().Data(), built) << c.what;
        if (std::filesystem::is_directory(File())) {
            // Nothing can be kept there; the launch goes on with its built mesh.
            EXPECT_TRUE(log.Contains("not kept")) << c.what;
            std::filesystem::remove(File());
            continue;
        }
        EXPECT_EQ(ReadAll(File()), good) << c.what << ": the file holds this layout's mesh again";
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << c.what << ": " << line.text;
    }
}

// The mesh baked into the assets for the authored layout serves a first launch (no cache in the
// data folder yet) only while it fits the geometry; the data folder's own cache comes first.
TEST_F(SurfaceCache, ABakedMeshServesAFirstLaunchOnlyWhileItFits) {
    TempDir assets;
    struct AssetsRoot {
        explicit AssetsRoot(const std::filesystem::path& p) { Resources::SetAssetsRoot(p); }
        ~AssetsRoot() { Resources::SetAssetsRoot({}); }
    } root(assets.path());
    std::vector<unsigned char> authored, moved;
    std::string authoredFile;
    {
        auto bake = Start();
        authored = bake->surface->navMesh().Data();
        authoredFile = ReadAll(File());
    }
    {
        auto other = Start(2.f);
        moved = other->surface->navMesh().Data();
    }
    std::filesystem::create_directories(assets / "Navigation");
    WriteAll(assets / "Navigation/Store.navmesh", authoredFile);
    std::filesystem::remove(File());

    struct Case {
        const char* what;
        float shift;
        const char* baked;
        bool cacheFirst;  // the data folder holds the moved layout's mesh
        Origin origin;
    };
    const Case cases[] = {
        {"the authored layout", 0.f, "Navigation/Store.navmesh", false, Origin::Baked},
        {"a moved unit: the baked mesh does not fit", 2.f, "Navigation/Store.navmesh", false, Origin::Built},
        {"the data folder's mesh first", 2.f, "Navigation/Store.navmesh", true, Origin::Cached},
        {"no such asset", 0.f, "Navigation/Elsewhere.navmesh", false, Origin::Built},
        {"a path out of the assets", 0.f, "../Store.navmesh", false, Origin::Built},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(File());
        if (c.cacheFirst) Start(2.f);
        auto launch = Start(c.shift, "navmesh.cache", c.baked);
        EXPECT_EQ(launch->surface->lastOrigin(), c.origin) << c.what;
        EXPECT_EQ(launch->surface->navMesh().Data(), c.shift == 0.f ? authored : moved) << c.what;
    }
    // A damaged baked file is a build too.
    std::string damaged = authoredFile;
    damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 1);
    WriteAll(assets / "Navigation/Store.navmesh", damaged);
    std::filesystem::remove(File());
    auto launch = Start(0.f, "navmesh.cache", "Navigation/Store.navmesh");
    EXPECT_EQ(launch->surface->lastOrigin(), Origin::Built);
    EXPECT_EQ(launch->surface->navMesh().Data(), authored);
}

TEST_F(SurfaceCache, AFailedWriteLeavesTheBuiltMeshAndTheOldFile) {
    {
        auto first = Start(2.f);
    }
    const std::string old = ReadAll(File());
    Storage::SetWriteHook([](Storage::WriteStep step, const std::filesystem::path&) {
        return step != Storage::WriteStep::HalfWritten;
    });
    engine::LogCapture log;
    auto launch = Start();
    Storage::SetWriteHook({});
    EXPECT_EQ(launch->surface->lastOrigin(), Origin::Built);
    EXPECT_FALSE(launch->surface->IsEmpty());
    EXPECT_TRUE(log.Contains("not kept"));
    EXPECT_EQ(ReadAll(File()), old);
}

}  // namespace
