/*
 * Hands a web address to an external opener program without waiting for it to finish. Open checks
 * the address first, then passes it to the test handler if one is set; otherwise it collects
 * finished openers, starts a new one and remembers its process id. The handler, the program name
 * and the id list are shared by the whole process and have no lock.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

UrlOpener::Handler& TestHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

std::string& OpenerProgram() {
    static std::string program = "xdg-open";
    return program;
}

// Openers that have not exited yet; collected without blocking on the next open.
std::vector<pid_t>& Running() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinished() {
    auto& pids = Running();
    for (auto it = pids.begin(); it != pids.end();) {
        int status = 0;
        pid_t r = waitpid(*it, &status, WNOHANG);
        // Zero means the opener still runs. A process id means it has just been collected and -1
        // that it cannot be waited for, so both leave the list.
        if (r == 0) ++it;
        else it = pids.erase(it);
    }
}

// `prefix` must be in lower case, as only the characters of `s` are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool UrlOpener::IsOpenableUrl(const std::string& url) {
    size_t schemeLength;
    if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    if (url.size() == schemeLength) return false;
    // Control characters and spaces have no place in an address and could confuse the opener.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("UrlOpener: refusing to open \"" + url + "\" (only http and https addresses)");
        return false;
    }
    if (TestHandler()) {
        TestHandler()(url);
        return true;
    }
    ReapFinished();
    std::string program = OpenerProgram();
    // The argument list must end with a null pointer.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        Log::Error("UrlOpener: cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    // From here on, success means only that the program started; its exit status is never
    // reported.
    Running().push_back(pid);
    return true;
}

void UrlOpener::SetHandlerForTests(Handler handler) { TestHandler() = std::move(handler); }

void UrlOpener::SetOpenerProgram(std::string program) {
    OpenerProgram() = program.empty() ? "xdg-open" : std::move(program);
}

}  // namespace engine
