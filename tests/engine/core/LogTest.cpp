/*
 * Tests the log's buffered console output: when gathered lines reach stderr, in what order, and
 * that none is lost when the buffer overflows or the process ends. The tests that stay in this
 * process point its stderr at a temporary file and read that file back after an action; the last
 * one ends child processes and matches what they wrote. The console settings belong to the whole
 * process, so the fixture switches buffering on before a test and puts the settings back after it.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "support/TempDir.h"

using engine::Log;

namespace {

// Sends the process's stderr to a file for the life of the scope.
class StderrToFile {
public:
    StderrToFile() : file_(dir_ / "stderr.txt") {
        // Pending bytes have to reach the old stderr before the descriptor changes.
        std::fflush(stderr);
        // A second descriptor for the real stderr, which the destructor needs to find its way
        // back.
        saved_ = dup(STDERR_FILENO);
        int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        // The stderr descriptor now refers to the file as well, so this one can go.
        close(fd);
    }
    ~StderrToFile() {
        // Flushed while the descriptor still points at the file, so late bytes land there and not
        // on the real stderr.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // Reads the file through a stream of its own and flushes nothing, so lines the log still holds
    // back do not show.
    std::string Text() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    // Must stay declared before file_, whose path is built from it. Members are destroyed in
    // reverse order after the destructor's body, so the directory goes last, once stderr is
    // restored.
    TempDir dir_;
    std::filesystem::path file_;
    int saved_ = -1;
};

// Buffering on for one test, with every level on the console, and off (written out) after it;
// the test programs show only warnings and errors on the console.
class BufferedLog : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleMinimum(engine::LogLevel::Info);
        Log::SetConsoleBuffered(true);
    }
    void TearDown() override {
        // Comes first, so that lines still gathered are written before the minimum goes back to
        // Warning.
        Log::SetConsoleBuffered(false);
        Log::SetConsoleEnabled(true);
        Log::SetConsoleMinimum(engine::LogLevel::Warning);
    }
};

}  // namespace

TEST_F(BufferedLog, LinesComeOutUnchangedAndInOrderWhenSomethingWritesThem) {
    StderrToFile err;
    struct Step {
        std::function<void()> act;
        const char* written;  // all of stderr after the step
    };
    // The texts are cumulative, so a step that should write nothing repeats the one before it. The
    // %s in the second line must come out as typed, which shows that the text is not used as a
    // format string.
    const Step steps[] = {
        {[] { Log::Info("first"); }, ""},
        {[] { Log::Info("second, with \"quotes\" and 100%s"); }, ""},
        // A warning or an error goes out at once, after what was gathered.
        {[] { Log::Warning("a warning"); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n"},
        {[] { Log::Info("third"); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n"},
        {[] { Log::Error("an error"); },
         "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n[error] an error\n"},
        {[] { Log::Info("fourth"); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n"
                                      "[error] an error\n"},
        {[] { Log::Flush(); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n"
                               "[error] an error\n[info] fourth\n"},
        // Muted or below the minimum: not gathered either.
        {[] {
             Log::SetConsoleEnabled(false);
             // An error would normally go out at once, and the Flush below would bring out
             // anything gathered, so unchanged text shows that neither line was kept.
             Log::Error("muted");
             Log::SetConsoleEnabled(true);
             Log::SetConsoleMinimum(engine::LogLevel::Warning);
             Log::Info("below the minimum");
             Log::SetConsoleMinimum(engine::LogLevel::Info);
             Log::Flush();
         },
         "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n"
         "[error] an error\n[info] fourth\n"},
        {[] { Log::Info("fifth"); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n"
                                     "[error] an error\n[info] fourth\n"},
        // Switched off: what is gathered goes out, and every later line at once.
        {[] { Log::SetConsoleBuffered(false); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n"
                                                 "[info] third\n[error] an error\n[info] fourth\n[info] fifth\n"},
        {[] { Log::Info("sixth"); }, "[info] first\n[info] second, with \"quotes\" and 100%s\n[warning] a warning\n[info] third\n"
                                     "[error] an error\n[info] fourth\n[info] fifth\n[info] sixth\n"},
    };
    int n = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(err.Text(), step.written) << "after step " << n;
        ++n;
    }
}

TEST_F(BufferedLog, SinksStillGetEveryLineAsItIsLogged) {
    engine::LogCapture capture(false);
    StderrToFile err;
    Log::Info("to the sink now");
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The sink gets the bare text; the [info] prefix appears only in the console line.
    EXPECT_EQ(capture.Lines()[0].text, "to the sink now");
    EXPECT_EQ(err.Text(), "");
    Log::Flush();
    EXPECT_EQ(err.Text(), "[info] to the sink now\n");
}

TEST_F(BufferedLog, MoreThanTheBufferHoldsLosesNothing) {
    StderrToFile err;
    std::string expected;
    // A short line takes 53 to 56 bytes with its prefix and newline, so the 1500 before the long
    // one come to about 83,000 bytes and fill the buffer more than once.
    for (int i = 0; i < 3000; ++i) {
        std::string line = "line " + std::to_string(i) + " of a long start, padded to some length";
        if (i == 1500) line = std::string(40000, 'x');  // longer than the whole buffer
        Log::Info(line);
        expected += "[info] " + line + "\n";
    }
    Log::Flush();
    EXPECT_EQ(err.Text(), expected);
}

// Whatever way the process ends, the gathered lines are on stderr first.
TEST(BufferedLogDeathTest, TheGatheredLinesOutliveTheProcess) {
    struct Ending {
        const char* name;
        void (*end)();
        // how checks the child's exit status, and written is a regular expression looked for in
        // its stderr; a closing $ demands that nothing follows.
        std::function<bool(int)> how;
        const char* written;
    };
    const Ending endings[] = {
        {"exit", [] { std::exit(4); }, ::testing::ExitedWithCode(4), "\\[info\\] the last line before the end\n$"},
        {"exit after a flush", [] {
             Log::Flush();
             Log::Info("after the flush");
             std::exit(0);
         },
         ::testing::ExitedWithCode(0), "\\[info\\] the last line before the end\n\\[info\\] after the flush\n$"},
        {"abort", [] { std::abort(); }, ::testing::KilledBySignal(SIGABRT), "\\[info\\] the last line before the end\n"},
        {"terminate", [] { std::raise(SIGTERM); }, ::testing::KilledBySignal(SIGTERM), "\\[info\\] the last line before the end\n"},
        {"interrupt", [] { std::raise(SIGINT); }, ::testing::KilledBySignal(SIGINT), "\\[info\\] the last line before the end\n"},
    };
    for (const Ending& e : endings) {
        // The block runs in a child process, so e.end() ends only the child and the loop goes on.
        // The console settings made there do not reach this process, so nothing has to undo them.
        EXPECT_EXIT(
            {
                Log::SetConsoleMinimum(engine::LogLevel::Info);
                Log::SetConsoleBuffered(true);
                Log::Info("the last line before the end");
                e.end();
            },
            e.how, e.written)
            << e.name;
    }
}
