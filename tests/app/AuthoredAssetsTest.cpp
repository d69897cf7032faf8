#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "support/DataDirScope.h"

namespace {
namespace fs = std::filesystem;

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The scene files that some other scene includes. Area files refer to each other's objects (the
// game manager holds the interface hub, the welcome button calls the game manager), so they are
// checked through the scene that includes them.
std::set<std::string> IncludedScenes(const fs::path& root) {
    std::set<std::string> included;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !EndsWith(entry.path().string(), ".scene.json")) continue;
        std::ifstream in(entry.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("include") || !doc["include"].is_array()) continue;
        for (auto& inc : doc["include"])
            if (inc.is_string())
                included.insert(fs::relative(entry.path().parent_path() / inc.get<std::string>(), root).lexically_normal().string());
    }
    return included;
}

// Every scene, prefab and data asset the game ships must load with all its references resolved.
TEST(AuthoredAssets, EveryScenePrefabAndDataAssetLoads) {
    DataDirScope data;
    fs::path root = engine::Resources::AssetsRoot();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int scenes = 0;
    const auto included = IncludedScenes(root);
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string path = entry.path().string();
        std::string rel = fs::relative(entry.path(), root).string();
        if (EndsWith(path, ".scene.json")) {
            if (included.count(rel)) continue;
            ++scenes;
            engine::World world;
            engine::LogCapture quiet;
            auto r = engine::SceneLoader::Load(world, rel);
            EXPECT_TRUE(r.ok) << r.error;
        } else if (EndsWith(path, ".prefab.json")) {
            std::string error;
            EXPECT_NE(engine::AssetDatabase::LoadPrefab(rel, &error), nullptr) << error;
        } else if (EndsWith(path, ".asset.json")) {
            std::string error;
            // A data asset names its own type; no media loader is asked for.
            EXPECT_NE(engine::AssetDatabase::Load(rel, "", &error), nullptr) << rel << ": " << error;
        }
    }
    EXPECT_GT(scenes, 0);
}

}  // namespace
