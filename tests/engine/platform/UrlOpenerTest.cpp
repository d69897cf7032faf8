/*
 * Checks which addresses UrlOpener accepts, how it passes them to the program that opens them, and
 * what it reports when that program cannot start. One test replaces the opening step with a
 * handler, the others name a program to run. Both settings are static and outlive a test, so the
 * fixture clears them after each one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "support/TempDir.h"

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handler captures a vector local to a test body, so it must not stay installed once
        // that test ends.
        engine::UrlOpener::SetHandlerForTests({});
        engine::UrlOpener::SetOpenerProgram({});
    }
};

}  // namespace

TEST_F(UrlOpenerTest, OnlyHttpAddressesWithoutSpacesOrControlCharactersAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"https://example.com/?a=1&b=$(id);x", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nx", false},
        {"", false},
    };
    std::vector<std::string> opened;
    engine::UrlOpener::SetHandlerForTests([&](const std::string& url) { opened.push_back(url); });
    engine::LogCapture cap;
    for (auto [url, ok] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(engine::UrlOpener::Open(url), ok);
    }
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(cap.Count("UrlOpener: refusing"), 7);
}

TEST_F(UrlOpenerTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    auto script = dir / "opener.sh";
    auto out = dir / "args.txt";
    {
        // The inner scope closes the script before it is run, since Linux refuses to execute a
        // file still open for writing.
        std::ofstream f(script);
        // The script writes under a temporary name and renames it when done, so the wait below
        // cannot see a half-written file.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << out.string() << ".tmp\"\n"
          << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    }
    chmod(script.c_str(), 0755);
    engine::UrlOpener::SetOpenerProgram(script.string());

    const std::string url = "https://example.com/?q=$(touch%20pwned);echo&x=`id`";
    ASSERT_TRUE(engine::UrlOpener::Open(url));
    // Waits at most 500 times 10 ms, about 5 s, as the script may still be running when Open
    // returns.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(UrlOpenerTest, AMissingOpenerIsReportedAsAFailure) {
    engine::UrlOpener::SetOpenerProgram("/nonexistent/opener");
    engine::LogCapture cap;
    EXPECT_FALSE(engine::UrlOpener::Open("https://example.com"));
    EXPECT_TRUE(cap.Contains("cannot start"));
}
