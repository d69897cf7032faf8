/*
 * Checks how a resource path without an extension is matched to a file below the assets root, and
 * which paths find nothing. The fixture builds a small assets folder for each test and points the
 * static root at it, then clears the root so that later tests get the default.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetAssetsRoot(root_.path());
        Write("supermarket_save.txt", "initial");
        Write("Localization/Table.csv", "key,en\n");
        Write("_Prefabs/Box.prefab.json", "{\"root\":{}}");
        // Both this file and Box.prefab.json could answer "_Prefabs/Box"; the shorter name must
        // win.
        Write("_Prefabs/Box.json", "short name wins");
        // Crate.b is written before Crate.a, so finding "a" shows that the order of names decides,
        // not the order of creation.
        Write("_Prefabs/Crate.b", "b");
        Write("_Prefabs/Crate.a", "a");
        Write("plain", "no extension");
        fs::create_directories(root_ / "Folder.d");
        // A real file just outside the root: without it, "../outside" would find nothing even if
        // the path were followed.
        std::ofstream(root_.path().parent_path() / "outside.txt") << "secret";
    }
    void TearDown() override {
        Resources::SetAssetsRoot({});
        // This file lies beside root_, not in it, so it is removed by hand.
        fs::remove(root_.path().parent_path() / "outside.txt");
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    TempDir root_;
};
}  // namespace

TEST_F(ResourcesTest, FindsByPathWithOrWithoutExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"supermarket_save", "initial"},
        {"supermarket_save.txt", "initial"},
        {"Localization/Table", "key,en\n"},
        {"_Prefabs/Box", "short name wins"},
        {"_Prefabs/Box.prefab", "{\"root\":{}}"},
        {"_Prefabs/Crate", "a"},
        {"plain", "no extension"},
        {"./_Prefabs/../plain", "no extension"},
        {"missing", std::nullopt},
        {"_Prefabs/Bo", std::nullopt},
        {"Folder", std::nullopt},
        {"_Prefabs/", std::nullopt},
        {"", std::nullopt},
        // Resource paths stay inside the assets folder.
        {"../outside", std::nullopt},
        {"_Prefabs/../../outside.txt", std::nullopt},
        {"/etc/hostname", std::nullopt},
    };
    // LoadText gives nullopt for no match, which differs from a resource with empty text.
    for (const auto& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, RootDefaultsToTheBuildAssetsFolder) {
    Resources::SetAssetsRoot({});
    EXPECT_EQ(fs::path(Resources::AssetsRoot()), fs::absolute(SUPERMARKET_ASSETS_DIR));
}
