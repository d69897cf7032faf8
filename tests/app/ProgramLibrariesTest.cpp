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

TEST(ProgramLibraries, TheProgramExportsNoneOfTheCppRuntimesOwnNames) {
    // The released program carries the C++ runtime functions it calls itself. Exported, they
    // would answer the window module's, Bullet's, fmt's and the graphics driver's look-ups (the
    // program is searched first) while the shared runtime those libraries load kept its own
    // state: two halves of two runtimes (two std::cout, two locales, exceptions begun in one and
    // ended in the other). Kept inside, everyone else shares the one shared runtime.
    int status = 0;
    const std::string names =
        Capture(std::string("nm -D --defined-only '") + SUPERMARKET_PROGRAM + "'", status);
    if (status != 0 && names.find("not found") != std::string::npos) GTEST_SKIP() << "nm is not installed";
    ASSERT_EQ(status, 0) << names;
    // The engine's names are exported (the window module takes the engine from the program).
    ASSERT_NE(names.find(" _ZN6engine"), std::string::npos) << names.substr(0, 2000);
    struct Case {
        const char* name;
        const char* what;
    };
    const Case cases[] = {
        {"__cxa_throw", "throwing an exception"},
        {"__cxa_begin_catch", "catching an exception"},
        {"__cxa_allocate_exception", "an exception's memory"},
        {"__gxx_personality_v0", "unwinding through C++ frames"},
        {"__dynamic_cast", "dynamic_cast"},
        {"_ZTVN10__cxxabiv120__si_class_type_infoE", "the type information of classes"},
        {"_ZTISt9exception", "std::exception's type"},
        {"_ZSt4cout", "std::cout"},
        {"_ZNSt6locale7classicEv", "the classic locale"},
        {"_Znwm", "operator new"},
        {"_ZdlPv", "operator delete"},
        {"_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE9_M_createERmm", "std::string's allocation"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names.find(std::string(" ") + c.name + "\n"), std::string::npos)
            << "the program exports " << c.name << " (" << c.what << ")";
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
