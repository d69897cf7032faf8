#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameProgram.h"
#include "ProgramOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "support/DataDirScope.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    const char* mention;
};

TEST(ProgramOptions, ParsesFlagsAndRejectsBadValues) {
    const OptionCase cases[] = {
        {{"--headless", "--seconds", "30", "--data-dir", "/tmp/x", "--seed", "7", "--time-scale", "2"}, true, ""},
        {{"--scene", "Scenes/Other.scene.json", "--consent", "accept"}, true, ""},
        {{"--seconds"}, false, "--seconds"},
        {{"--seconds", "-1"}, false, "--seconds"},
        {{"--seconds", "ten"}, false, "--seconds"},
        {{"--seed", "1.5"}, false, "--seed"},
        {{"--time-scale", "0"}, false, "--time-scale"},
        {{"--consent", "maybe"}, false, "--consent"},
        {{"--data-dir", ""}, false, "--data-dir"},
        {{"--fly"}, false, "--fly"},
    };
    for (const auto& c : cases) {
        ProgramOptions o;
        auto error = ProgramOptions::Parse(c.args, o);
        EXPECT_EQ(!error.has_value(), c.ok) << (error ? *error : "");
        if (error) {
            EXPECT_NE(error->find(c.mention), std::string::npos) << *error;
        }
    }
    ProgramOptions o;
    ASSERT_FALSE(ProgramOptions::Parse({"--headless", "--seconds", "12.5", "--seed", "9", "--time-scale", "3"}, o));
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_FLOAT_EQ(o.timeScale, 3.f);
}

struct ProgramRun : ::testing::Test {
    DataDirScope data;  // the program moves the data folder; this puts it back afterwards
    TempDir temp;
    fs::path dir = temp.path();
    void SetUp() override {
        engine::Application::ResetQuit();
        engine::Application::isFocused = true;
    }
};

TEST_F(ProgramRun, BadSceneExitsWithOneLineAndCodeOne) {
    std::ofstream(dir / "broken.scene.json") << R"({"objects": [{"name": "A", "components": [{"type": "Missing"}]}]})";
    ProgramOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = (dir / "data").string();
    o.scene = (dir / "broken.scene.json").string();
    testing::internal::CaptureStderr();
    int rc = GameProgram(o).Run();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("broken.scene.json"), std::string::npos) << err;
    EXPECT_NE(err.find("Missing"), std::string::npos) << err;
}

TEST_F(ProgramRun, DefaultSceneRunsHeadlessAndQuitsWithFocusLoss) {
    ProgramOptions o;
    o.headless = true;
    o.seconds = 2;
    o.dataDir = (dir / "data").string();
    engine::LogCapture cap;
    EXPECT_EQ(GameProgram(o).Run(), 0) << (cap.Lines().empty() ? "" : cap.Lines().back().text);
    EXPECT_FALSE(engine::Application::isFocused) << "quitting sends the game away first";
}

}  // namespace
