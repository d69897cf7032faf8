#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/DrawList3D.h"
#include "engine/image/Image.h"
#include "engine/storage/Storage.h"
#include "engine/localization/Localization.h"
#include "engine/localization/StringTable.h"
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

// The prefab files that a scene places as one of its objects (the interface screens). A placed
// prefab may refer to the scene around it (a screen's button calls the game manager), so it is
// checked through the scene that places it.
void CollectPlaced(const nlohmann::json& object, std::set<std::string>& placed) {
    if (!object.is_object()) return;
    if (object.contains("prefab") && object["prefab"].is_string()) {
        std::string path = object["prefab"].get<std::string>();
        placed.insert(EndsWith(path, ".prefab.json") ? path : path + ".prefab.json");
    }
    if (object.contains("children") && object["children"].is_array())
        for (auto& child : object["children"]) CollectPlaced(child, placed);
    if (object.contains("root")) CollectPlaced(object["root"], placed);
}

std::set<std::string> PlacedPrefabs(const fs::path& root) {
    std::set<std::string> placed;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        std::string path = entry.path().string();
        if (!entry.is_regular_file() || !(EndsWith(path, ".scene.json") || EndsWith(path, ".prefab.json"))) continue;
        std::ifstream in(entry.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object()) continue;
        if (doc.contains("objects") && doc["objects"].is_array())
            for (auto& object : doc["objects"]) CollectPlaced(object, placed);
        CollectPlaced(doc, placed);
    }
    return placed;
}

// Every scene, prefab and data asset the game ships must load with all its references resolved.
TEST(AuthoredAssets, EveryScenePrefabAndDataAssetLoads) {
    DataDirScope data;
    fs::path root = engine::Resources::AssetsRoot();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int scenes = 0;
    const auto included = IncludedScenes(root);
    const auto placed = PlacedPrefabs(root);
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
            if (placed.count(rel)) continue;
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

// Every area adds its texts in its own file of the game's string table; a key two areas both
// define, or a broken row, shows here as an error.
TEST(AuthoredAssets, TheGameStringTableLoadsFromItsAreaFilesWithoutErrors) {
    DataDirScope data;
    engine::Localization::Reset();
    engine::LogCapture log;
    engine::Localization::Initialize();
    for (auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    const engine::StringTable* table = engine::Localization::GetTable("SupermarketLocalization");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Contains("HINT_STORE_CLOSED"));
    engine::Localization::Reset();
}

// Every picture a material names is there and decodes, so the window never falls back to the
// magenta placeholder for the game's own assets.
TEST(AuthoredAssets, EveryMaterialTextureIsAReadablePicture) {
    fs::path root = engine::Resources::AssetsRoot();
    int textures = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || !EndsWith(path, ".asset.json")) continue;
        std::ifstream in(entry.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || doc.value("type", "") != "Material" || !doc.contains("fields")) continue;
        const std::string texture = doc["fields"].value("mainTexture", "");
        if (texture.empty()) continue;
        ++textures;
        SCOPED_TRACE(path + ": " + texture);
        auto file = engine::Resources::Find(texture);
        ASSERT_TRUE(file.has_value());
        std::string bytes;
        ASSERT_TRUE(engine::Storage::ReadFile(*file, bytes));
        EXPECT_TRUE(engine::Image::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}).has_value());
    }
    EXPECT_GT(textures, 0);
}

// The player's tool camera draws the held tool's layer over the world, and the world's camera
// leaves that layer out, so a tool in the hand never sinks into a shelf.
TEST(AuthoredAssets, TheHeldToolIsDrawnByTheToolCameraOverTheWorld) {
    DataDirScope data;
    engine::LogCapture quiet;
    engine::World world;
    auto r = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    world.StepFrames(2, 1.f / 60.f);
    const int tool = engine::LayerMask::NameToLayer("Tool");
    engine::GameObject* wrench = engine::GameObject::Find("[Player]");
    ASSERT_NE(wrench, nullptr);
    auto* t = wrench->transform()->Find("Player/Head/Camera/Tools/Wrench");
    ASSERT_NE(t, nullptr);
    t->gameObject()->SetActive(true);
    engine::DrawList3D list;
    engine::DrawListBuilder::Gather(world, list);
    EXPECT_FALSE(list.cullingMask & (1 << tool)) << "the world's camera leaves the tool layer out";
    ASSERT_EQ(list.overlays.size(), 1u);
    EXPECT_EQ(list.overlays[0].cullingMask, 1 << tool);
    int toolItems = 0;
    for (const auto& item : list.items) toolItems += item.layer == tool;
    EXPECT_GT(toolItems, 0);
}

}  // namespace
