/*
 * Starts the built program on a virtual screen, has it save a screenshot, and judges the decoded
 * PNG by counting its colours. The test first checks that the screen tool and the program exist,
 * then runs the program and reads the picture only once the exit code is 0. Nothing is compared
 * with a stored image, so the thresholds are low bars for "something was drawn". The two runs
 * share no state, because each gets its own data folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program. RunInVirtualScreen copies the list to build the
// child's environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// The program built next to this test program (build/app/supermarket).
fs::path ProgramPath() {
    // With an error code the call does not throw: a failed read gives an empty path, and the
    // result becomes the relative "app/supermarket". Normally two levels are dropped, so
    // /b/tests/run gives /b/app/supermarket.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "supermarket";
}

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    // The <= lets an empty last entry be tried too. For "/bin:" the second round starts at 5, the
    // length, and takes an empty folder, which joins to the bare tool name and so means the
    // current directory, as in a shell.
    for (size_t from = 0; from <= all.size();) {
        size_t to = all.find(':', from);
        if (to == std::string::npos) to = all.size();
        if (::access((fs::path(all.substr(from, to - from)) / tool).c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

// Runs the program in a virtual 1280 x 720 screen; its exit code, or -1.
int RunInVirtualScreen(const std::vector<std::string>& programArgs) {
    // The screen settings are one argument although they contain spaces, because xvfb-run hands
    // the text after -s on to the X server. With -a it picks a free display number, so a display
    // already in use does not stop the run.
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", ProgramPath().string()};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    // These pointers go into the strings of args, so args must not change from here until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Under the sanitizers the system libraries' own leaks at exit are not the game's.
    std::vector<std::string> env;
    // An inherited LSAN_OPTIONS is left out, since with two entries of one name it would be
    // unclear which one the child reads.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LSAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
    env.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                  (fs::path(engine::Resources::AssetsRoot()).parent_path() / "tests" / "app" / "lsan-window.supp").string());
    // Pointers are taken only after env has stopped growing; a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The spawn call returns its error number directly instead of setting errno. On failure there
    // is no child to wait for.
    int rc = posix_spawnp(&pid, "xvfb-run", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code, so it counts as -1 and cannot pass for a clean
    // exit.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Picture {
    engine::Image image;
    // Distinct colours (4 bits a channel) inside the box of fractions of the picture.
    size_t Colours(float x0 = 0.f, float y0 = 0.f, float x1 = 1.f, float y1 = 1.f) const {
        // Each colour becomes a 12-bit key: (255, 128, 0) gives 0xF80. Shades that differ only in
        // the low four bits count once, so slight noise does not make a blank picture look drawn.
        std::set<int> seen;
        const int w = image.width, h = image.height;
        // The far edges are exclusive, and fractions must stay within 0 to 1 or the index leaves
        // the picture. At 1280 x 720 the title's box covers x 320 to 959 and y 72 to 143.
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x) {
                const auto* p = &image.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return seen.size();
    }
    // Pixels of the pure magenta that marks a picture the window could not show.
    size_t Magenta() const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            n += image.pixels[i] > 250 && image.pixels[i + 1] < 5 && image.pixels[i + 2] > 250;
        return n;
    }
};

// An absent file and one that does not decode both give an empty result.
std::optional<Picture> Read(const fs::path& png) {
    std::string bytes;
    if (!engine::Storage::ReadFile(png, bytes)) return std::nullopt;
    auto image = engine::Image::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!image) return std::nullopt;
    return Picture{std::move(*image)};
}

// What a new player sees in a window: the consent screen at the first launch, the store after
// accepting it. Each run exits cleanly and draws a real picture.
TEST(WindowScreenshot, TheFirstLaunchAndTheStoreDrawInAWindow) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    TempDir dir;

    const fs::path consent = dir.path() / "consent.png";
    ASSERT_EQ(RunInVirtualScreen({"--screenshot", consent.string(), "--data-dir", (dir.path() / "first").string()}), 0);
    auto first = Read(consent);
    ASSERT_TRUE(first) << "no readable picture at " << consent;
    EXPECT_EQ(first->image.width, 1280);
    EXPECT_EQ(first->image.height, 720);
    EXPECT_GE(first->Colours(), 8u) << "a blank picture";
    EXPECT_GE(first->Colours(0.25f, 0.1f, 0.75f, 0.2f), 3u) << "the consent title is not drawn";

    const fs::path store = dir.path() / "store.png";
    // The fresh folder keeps the first run's data out, so accepting comes from the option alone.
    ASSERT_EQ(RunInVirtualScreen({"--consent", "accept", "--screenshot", store.string(), "--data-dir",
                                  (dir.path() / "second").string()}),
              0);
    auto after = Read(store);
    ASSERT_TRUE(after) << "no readable picture at " << store;
    EXPECT_GE(after->Colours(), 16u) << "the store is not drawn";
    EXPECT_EQ(after->Magenta(), 0u) << "a texture or sprite of the store is missing";
}

}  // namespace
