#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GameProgram.h"
#include "support/TempDir.h"

namespace {

// Runs a command through the shell and returns everything it wrote (stdout and stderr).
std::string Capture(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    status = pclose(pipe);
    return out;
}

TEST(ProgramLibraries, AHeadlessRunLoadsNoWindowLibrary) {
    TempDir data;
    int status = 0;
    const std::string log = Capture(std::string("LD_DEBUG=libs DISPLAY= WAYLAND_DISPLAY= '") + SUPERMARKET_PROGRAM +
                                        "' --headless --seconds 0.5 --data-dir '" + data.path().string() + "'",
                                    status);
    EXPECT_EQ(status, 0) << log;
    // The loader's report lists every shared library the run initialises.
    ASSERT_NE(log.find("calling init"), std::string::npos) << log;
    for (const char* window : {"libSDL2", "libGL.so", "libGLX", "libEGL", "libimgui", "supermarket_window"}) {
        EXPECT_EQ(log.find(window), std::string::npos) << window << " was loaded by a headless run";
    }
}

TEST(ProgramLibraries, AHeadlessStartLoadsNoNetworkOrCryptoLibrary) {
    // The network and receipt libraries (and the thirty they bring) are opened on first use; a
    // start to the first frame uses neither, and loading them would cost every start 13 ms.
    TempDir data;
    int status = 0;
    const std::string log = Capture(std::string("LD_DEBUG=libs DISPLAY= WAYLAND_DISPLAY= '") + SUPERMARKET_PROGRAM +
                                        "' --headless --seconds 0.01 --consent accept --data-dir '" +
                                        data.path().string() + "'",
                                    status);
    EXPECT_EQ(status, 0) << log;
    ASSERT_NE(log.find("calling init"), std::string::npos) << log;
    for (const char* lib : {"libcurl", "libcrypto", "libssl", "libgnutls", "libkrb5", "libldap"}) {
        EXPECT_EQ(log.find(lib), std::string::npos) << lib << " was loaded by a headless start";
    }
}

TEST(ProgramLibraries, TheWindowModuleLoadsWithEveryNameResolved) {
    // The module is linked without the engine (it takes it from the program), so a missing name
    // would only show when a player opens the window; resolving all of it now catches that here.
    std::string found;
    for (const auto& path : GameProgram::WindowModuleCandidates()) {
        if (std::filesystem::exists(path)) {
            found = path;
            break;
        }
    }
    ASSERT_FALSE(found.empty()) << "no window module beside the program or in the build tree";
    void* module = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "supermarket_run_window"), nullptr);
}

}  // namespace
