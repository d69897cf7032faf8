#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "game/core/save/DataSaver.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Step = engine::Storage::WriteStep;

namespace {

// Where a child kills itself: at one step of the slot file's write of its n-th save (1-based), or
// of the first preferences write once n saves are on disk. No kill point: the parent kills at a
// random moment.
struct KillPoint {
    int save = 0;
    bool slotFile = true;
    Step step = Step::Open;
};

// What the child tells the parent through a pipe, one message per event.
struct Message {
    enum Kind : int { Loaded, Durable } kind;
    int value;  // Loaded: the checkouts of the loaded save; Durable: saves of this run on disk
};

void Send(int fd, Message m) {
    // Smaller than the pipe's atomic size: a kill never leaves half a message.
    [[maybe_unused]] ssize_t n = ::write(fd, &m, sizeof m);
}

// The game as far as saving goes: start, load the newest save, then one checkout after another,
// each one a save, until killed; every third checkout the window loses focus for a moment, which
// puts the last-slot preference in its file too.
[[noreturn]] void RunChild(const fs::path& dir, int fd, std::optional<KillPoint> kill) {
    engine::Log::SetConsoleEnabled(false);
    engine::Storage::SetPersistentDataPath(dir);
    std::atomic<int> durable{0};
    std::atomic<bool> loaded{false};  // the initial save a first launch writes is not a checkout
    engine::Storage::SetWriteHook([&, fd, kill](Step step, const fs::path& target) {
        const bool slotFile = target.filename().string().rfind("supermarket_save", 0) == 0;
        int done = durable.load();
        if (!loaded) return true;
        if (slotFile && step == Step::Renamed) {
            done = ++durable;
            Send(fd, {Message::Durable, done});
        }
        if (kill && kill->slotFile == slotFile && kill->step == step) {
            // A slot write of save n starts with n - 1 saves on disk and ends with n.
            const bool due = slotFile ? done == (step != Step::Renamed ? kill->save - 1 : kill->save) : done >= kill->save;
            if (due) ::kill(::getpid(), SIGKILL);
        }
        return true;
    });
    engine::World world;
    DataSaver* saver = engine::GameObject::Create("DataSaver")->AddComponent<DataSaver>();
    saver->LoadData(false);
    Send(fd, {Message::Loaded, saver->GetCheckouts()});
    loaded = true;
    for (int n = 1;; ++n) {
        saver->IncreaseCheckouts();
        if (n % 3 == 0) {
            saver->OnApplicationFocus(false);
            saver->OnApplicationFocus(true);
        }
    }
}

struct Round {
    int loaded = -1;  // checkouts of the save the child started from
    int durable = 0;  // saves of the child known to be on disk when it died
};

Round RunRound(const fs::path& dir, std::optional<KillPoint> kill, std::mt19937& rng) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(dir, fds[1], kill);
    }
    ::close(fds[1]);
    // A random kill lands anywhere: while loading, serialising, inside either file write, between them.
    const auto deadline = std::chrono::steady_clock::now() +
                          (kill ? std::chrono::milliseconds(10000)
                                : std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(rng)));
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Round r;
    Message m;
    while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
        if (m.kind == Message::Loaded) r.loaded = m.value;
        else r.durable = std::max(r.durable, m.value);
    }
    ::close(fds[0]);
    return r;
}

// The game is killed again and again, at chosen steps of both file replacements and at random
// moments, in one data folder, and relaunched each time. Every launch must start from the newest
// save that reached the disk (or the one being written, if it got there unannounced), never older;
// no slot or preference file is ever refused.
TEST(DataSaverKill, EveryLaunchAfterAKillLoadsTheNewestCompleteSave) {
    TempDir dir;
    std::mt19937 rng(12);
    std::vector<std::optional<KillPoint>> plan;
    for (int save : {1, 2, 5})
        for (bool slotFile : {true, false})
            for (Step step : {Step::Open, Step::HalfWritten, Step::Written, Step::Flushed, Step::Renamed})
                plan.push_back(KillPoint{save, slotFile, step});
    for (int i = 0; i < 40; ++i) plan.push_back(std::nullopt);
    std::shuffle(plan.begin(), plan.end(), rng);

    int newestComplete = 0;  // checkouts of the newest save known to be on disk
    int launches = 0;
    for (const auto& kill : plan) {
        Round r = RunRound(dir.path(), kill, rng);
        if (r.loaded < 0) continue;  // killed before the load finished: nothing was written
        ++launches;
        const std::string where = kill ? "kill at save " + std::to_string(kill->save) + (kill->slotFile ? " slot" : " preference") +
                                             " step " + std::to_string(static_cast<int>(kill->step))
                                       : std::string("random kill");
        EXPECT_GE(r.loaded, newestComplete) << "launch " << launches << " after " << where;
        EXPECT_LE(r.loaded, newestComplete + 1) << "launch " << launches << " after " << where;
        newestComplete = std::max(newestComplete, r.loaded + r.durable);
    }
    EXPECT_GT(launches, 30);
    EXPECT_GT(newestComplete, 20);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".bad") << e.path() << " was refused: a kill damaged it";
}

}  // namespace
