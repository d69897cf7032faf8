#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/scene/Asset.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/TypeRegistry.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

class ShelfPrices : public engine::Asset {
    ENGINE_ASSET(ShelfPrices)
public:
    float price = 0;
    std::vector<double> history;
    static void Reflect(engine::TypeBuilder<ShelfPrices>& t) {
        t.Field("price", &ShelfPrices::price).Field("history", &ShelfPrices::history);
    }
};
ENGINE_REGISTER_ASSET(ShelfPrices);

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = engine::AssetDatabase::Root(); }
    void TearDown() override {
        engine::AssetDatabase::Clear();
        engine::AssetDatabase::SetRoot(saved_);
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string saved_;
};

TEST_F(AssetDatabaseTest, AFileFoundOnceIsFoundAgainUnderTheSameFolderOnly) {
    TempDir first, second;
    Write(first / "Data/Milk.asset.json", "{}");
    Write(second / "Data/Milk.json", "{}");
    const std::vector<std::string> exts = {".asset.json", ".json"};

    engine::AssetDatabase::SetRoot(first.path().string());
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Milk", exts), (first / "Data/Milk.asset.json").string());
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Milk", exts), (first / "Data/Milk.asset.json").string());
    // Another extension list is another question.
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Milk", {".json"}), std::nullopt);
    // Another assets folder looks again instead of answering with the first folder's file.
    engine::AssetDatabase::SetRoot(second.path().string());
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Milk", exts), (second / "Data/Milk.json").string());
    // A file that was missing is found once it is there.
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Eggs", exts), std::nullopt);
    Write(second / "Data/Eggs.json", "{}");
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Eggs", exts), (second / "Data/Eggs.json").string());
}

TEST_F(AssetDatabaseTest, ReadTextReadsEveryByteAndRefusesWhatIsNoFile) {
    TempDir dir;
    const std::string bytes = std::string("line one\r\nwith a \0 inside\n", 26) + std::string(100000, 'x');
    Write(dir / "big.json", bytes);
    Write(dir / "empty.json", "");
    std::string out = "old";
    ASSERT_TRUE(engine::AssetDatabase::ReadText((dir / "big.json").string(), out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(engine::AssetDatabase::ReadText((dir / "empty.json").string(), out));
    EXPECT_EQ(out, "");
    out = "kept";
    EXPECT_FALSE(engine::AssetDatabase::ReadText((dir / "missing.json").string(), out));
    EXPECT_FALSE(engine::AssetDatabase::ReadText(dir.path().string(), out));
    EXPECT_EQ(out, "kept");
}

// A data asset whose text does not read fails to load with the file and the reader's reason, the
// same way for a syntax error and for a number too large for a double; nothing is thrown and a
// later load of a good asset is not disturbed.
TEST_F(AssetDatabaseTest, ADataAssetThatDoesNotReadIsALoadError) {
    TempDir dir;
    engine::AssetDatabase::SetRoot(dir.path().string());
    Write(dir / "Data/Good.asset.json", R"({"type": "ShelfPrices", "fields": {"price": 2.5, "history": [1, 1e300]}})");
    const struct Case {
        const char* name;
        const char* text;
        const char* reason;  // what the error says after the file's name
    } cases[] = {
        {"Syntax", R"({"type": "ShelfPrices", "fields": {"price": }})", "[json.exception.parse_error."},
        {"Unfinished", R"({"type": "ShelfPrices", "fields": {"price": 1)", "[json.exception.parse_error."},
        {"TooLarge", R"({"type": "ShelfPrices", "fields": {"price": 1e400}})", "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"TooLargeNegative", R"({"type": "ShelfPrices", "fields": {"history": [1, -1e400]}})", "[json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {"TooLargeKey", R"({"type": "ShelfPrices", "extra": 2e308, "fields": {}})", "[json.exception.out_of_range.406]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rel = std::string("Data/") + c.name + ".asset.json";
        Write(dir / rel, c.text);
        // Asked twice: a failed load is not kept as loaded.
        for (int round = 0; round < 2; ++round) {
            std::string error;
            engine::Asset* asset = nullptr;
            EXPECT_NO_THROW(asset = engine::AssetDatabase::Load(rel, "ShelfPrices", &error));
            EXPECT_EQ(asset, nullptr);
            EXPECT_EQ(error.rfind((dir / rel).string() + ": " + c.reason, 0), 0u) << error;
        }
    }
    std::string error;
    auto* good = dynamic_cast<ShelfPrices*>(engine::AssetDatabase::Load("Data/Good", "ShelfPrices", &error));
    ASSERT_NE(good, nullptr) << error;
    EXPECT_EQ(good->price, 2.5f);
    EXPECT_EQ(good->history, (std::vector<double>{1, 1e300}));
}

// The assets folder is listed once; every way of naming a file finds what the file system says,
// including names the listing does not hold as written, links, and files made after it.
TEST_F(AssetDatabaseTest, FilesAreFoundAsTheFileSystemNamesThem) {
    TempDir dir;
    const fs::path root = dir.path();
    Write(root / "Data/Milk.asset.json", "{}");
    Write(root / "Data/Milk.json", "{}");
    Write(root / "Data/Deep/Eggs.json", "{}");
    Write(root / "Plain", "{}");
    Write(root / "Plain.json", "{}");
    fs::create_directories(root / "Folder.json");
    fs::create_directories(root / "Folder");
    Write(root / "Elsewhere/Bread.json", "{}");
    fs::create_symlink(root / "Elsewhere/Bread.json", root / "Data/Bread.json");
    fs::create_directory_symlink(root / "Elsewhere", root / "Linked");
    engine::AssetDatabase::SetRoot(root.string());
    const std::vector<std::string> exts = {".asset.json", ".json"};
    struct Case {
        std::string path;
        std::optional<std::string> found;  // relative to the root
    } cases[] = {
        {"Data/Milk", "Data/Milk.asset.json"},   // the first extension that names a file
        {"Data/Milk.json", "Data/Milk.json"},    // a name with its extension is itself
        {"Data/Deep/Eggs", "Data/Deep/Eggs.json"},
        {"Plain", "Plain"},                      // a file without extension before the extensions
        {"Folder", std::nullopt},                // folders are no files, with or without extension
        {"Data/Bread", "Data/Bread.json"},       // a linked file
        {"Linked/Bread", "Linked/Bread.json"},   // a file in a linked folder
        {"./Data/Milk", "./Data/Milk.asset.json"},
        {"Data/../Data/Deep/Eggs", "Data/../Data/Deep/Eggs.json"},
        {"Data//Milk", "Data//Milk.asset.json"},
        {"Data/Missing", std::nullopt},
        {"Data", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> expected;
        if (c.found) expected = (root / *c.found).string();
        EXPECT_EQ(engine::AssetDatabase::Resolve(c.path, exts), expected);
    }
    // Made after the folder was listed.
    Write(root / "Data/Late/Butter.asset.json", "{}");
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Late/Butter", exts), (root / "Data/Late/Butter.asset.json").string());
    EXPECT_EQ(engine::AssetDatabase::Resolve((root / "Data/Milk").string(), exts), (root / "Data/Milk.asset.json").string());
    // A folder named with its closing slash joins as the file system joins it.
    engine::AssetDatabase::SetRoot(root.string() + "/");
    EXPECT_EQ(engine::AssetDatabase::Resolve("Data/Deep/Eggs", exts), (fs::path(root.string() + "/") / "Data/Deep/Eggs.json").string());
}

// Paths come out in the file system's lexical normal form, whether they needed no change or did.
TEST(AssetPathTest, NormalPathIsTheLexicalNormalForm) {
    const char* cases[] = {
        "", "/", "//", "a", "/a", "a/b/c.json", "/work/assets/Scenes/Main.scene.json", "a/", "/a/b/", "a//b",
        "//a/b", "a/./b", "./a", "a/.", ".", "..", "../a", "a/..", "a/../b", "/a/b/../../..", "a/b/../c/./d.json",
        "/..", "a/.b/..c/...", ".hidden/file", "a/b//", "a///b/./../c",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(engine::AssetDatabase::NormalPath(c), fs::path(c).lexically_normal().string());
    }
}

}  // namespace
