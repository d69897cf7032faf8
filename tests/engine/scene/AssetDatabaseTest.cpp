#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/AssetDatabase.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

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

}  // namespace
