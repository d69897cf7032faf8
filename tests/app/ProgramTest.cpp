#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "GameProgram.h"
#include "ProgramOptions.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "game/core/save/DataSaver.h"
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

// The text with the number after each `key` blanked.
std::string WithoutNumbersAfter(std::string text, const std::string& key) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        at += key.size();
        std::size_t end = at;
        while (end < text.size() && (text[end] == '-' || (text[end] >= '0' && text[end] <= '9'))) ++end;
        text.replace(at, end - at, "#");
    }
    return text;
}

// Every file of a data folder with the clock readings (close time, event times) blanked, which
// differ from run to run.
std::map<std::string, std::string> FilesWithoutTimes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out[entry.path().filename().string()] =
            WithoutNumbersAfter(WithoutNumbersAfter(text.str(), "\"LastCloseTime\": \""), "\"time\":");
    }
    return out;
}

TEST_F(ProgramRun, TheProgramLeavesAQuitOnDiskAsAWholeTeardownDoes) {
    // The program ends its process without taking the world apart; the run here keeps the whole
    // teardown. A first start (new save) and a start on the kept folder (a save read, the store
    // rebuilt, saves at the quit) must leave the same files either way.
    const fs::path viaProgram = dir / "program";
    const fs::path inProcess = dir / "in-process";
    for (int start = 0; start < 2; ++start) {
        const std::string command = std::string("'") + SUPERMARKET_PROGRAM +
                                    "' --headless --seconds 8 --consent accept --data-dir '" + viaProgram.string() +
                                    "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "start " << start;
        engine::Application::ResetQuit();
        engine::Application::isFocused = true;
        ProgramOptions o;
        o.headless = true;
        o.seconds = 8;
        o.consent = "accept";
        o.dataDir = inProcess.string();
        engine::LogCapture quiet;
        ASSERT_EQ(GameProgram(o).Run(), 0) << "start " << start;
        const auto expected = FilesWithoutTimes(inProcess);
        const auto got = FilesWithoutTimes(viaProgram);
        ASSERT_FALSE(expected.empty());
        for (const auto& [name, text] : expected) {
            auto it = got.find(name);
            ASSERT_NE(it, got.end()) << name << " is missing after the program's quit (start " << start << ")";
            EXPECT_EQ(it->second, text) << name << " differs after the program's quit (start " << start << ")";
        }
        EXPECT_EQ(got.size(), expected.size()) << "start " << start;
    }
}

TEST_F(ProgramRun, TheProgramsLogLinesAreAllOnStderrWhenItEnds) {
    // The program gathers its log lines and ends its process without exit handlers: the lines of
    // the load, of the first frame and of the quit must all be out by then, in their order.
    const fs::path data = dir / "data";
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string("'") + SUPERMARKET_PROGRAM + "' --headless --seconds 0 --consent accept --data-dir '" +
                                data.string() + "' >/dev/null 2>'" + err.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(err, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string out = text.str();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    const std::string headless = "[info] Headless run of Scenes/Main.scene.json in " + data.string() + "\n";
    const std::size_t at = out.find(headless);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GT(at, 0u) << "the scene's components log while it loads";
    EXPECT_LT(at + headless.size(), out.size()) << "the first frame logs after the load";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("[info] ", 0) == 0 || line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0)
            << "a whole line: " << line;
}

TEST(ProgramQuit, EndingTheProcessPutsTheQueuedSaveOnDiskFirst) {
    // A save asked for in the quit frame is still on the writer's queue when the program ends its
    // process; the world's teardown would have waited for it, and so must the end.
    DataDirScope data;  // the child and the check below both use it; the folder comes back after
    EXPECT_EXIT(
        {
            engine::Log::SetConsoleEnabled(false);
            engine::World world;
            DataSaver* saver = engine::GameObject::Create("DataSaver")->AddComponent<DataSaver>();
            saver->LoadData(false);
            saver->IncreaseCheckouts();
            saver->IncreaseCheckouts();
            GameProgram program{ProgramOptions{}};
            program.SetEndProcessOnQuit(true);
            program.FinishQuit(3);
            std::_Exit(9);  // not reached: the end does not come back
        },
        ::testing::ExitedWithCode(3), "");
    engine::LogCapture quiet;
    engine::World world;
    DataSaver* saver = engine::GameObject::Create("DataSaver")->AddComponent<DataSaver>();
    saver->LoadData(false);
    EXPECT_EQ(saver->GetCheckouts(), 2);
}

}  // namespace
