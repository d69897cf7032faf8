#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
    LogLevel minimum = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}

// The lines gathered for stderr while buffering is on. Plain storage, so that a fatal signal's
// handler can still write it out without taking the lock.
constexpr std::size_t kConsoleBufferSize = 16 * 1024;
char g_pending[kConsoleBufferSize];
std::atomic<std::size_t> g_pendingSize{0};
std::atomic<bool> g_buffered{false};
std::mutex& ConsoleMutex() {
    static std::mutex* m = new std::mutex();  // never destroyed: exit handlers still flush
    return *m;
}

void WriteConsole(const char* data, std::size_t size) {
    if (size > 0) std::fwrite(data, 1, size, stderr);
}

// With the console lock held.
void FlushPendingLocked() {
    const std::size_t size = g_pendingSize.load();
    WriteConsole(g_pending, size);
    g_pendingSize.store(0);
}

// Whatever is logged later in the exit (static destructors) goes straight out.
void FlushAtExit() { Log::SetConsoleBuffered(false); }

// A signal that ends the process writes what is gathered, then ends it as it would have.
void FlushOnSignal(int sig) {
    const std::size_t size = g_pendingSize.exchange(0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, g_pending + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    std::raise(sig);  // the handler was reset to the default one on entry
}

// Once, when buffering is first switched on: exit handlers, and the signals that end a process,
// where nobody else handles them already.
void InstallFlushes() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(FlushAtExit);
    for (int sig : {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = FlushOnSignal;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sig, &act, nullptr);
    }
}

// One console line: gathered while buffering (information only), written at once otherwise.
void ConsoleLine(LogLevel level, const char* prefix, const std::string& line) {
    if (!g_buffered.load()) {
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
        return;
    }
    std::lock_guard lock(ConsoleMutex());
    const std::size_t prefixSize = std::strlen(prefix);
    const std::size_t need = prefixSize + line.size() + 1;
    std::size_t size = g_pendingSize.load();
    if (size + need > kConsoleBufferSize) {
        FlushPendingLocked();
        size = 0;
    }
    if (need > kConsoleBufferSize) {
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
        return;
    }
    std::memcpy(g_pending + size, prefix, prefixSize);
    std::memcpy(g_pending + size + prefixSize, line.data(), line.size());
    g_pending[size + need - 1] = '\n';
    g_pendingSize.store(size + need);
    if (level != LogLevel::Info) FlushPendingLocked();
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::string line(text);
    if (s.console && static_cast<int>(level) >= static_cast<int>(s.minimum)) ConsoleLine(level, Prefix(level), line);
    if (s.sinks.empty()) return;
    // Copy so a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetConsoleMinimum(LogLevel level) { State().minimum = level; }

void Log::SetConsoleBuffered(bool buffered) {
    if (buffered) InstallFlushes();
    std::lock_guard lock(ConsoleMutex());
    if (!buffered) FlushPendingLocked();
    g_buffered.store(buffered);
}

void Log::Flush() {
    // Nothing gathered (every frame of a quiet headless run): no lock to take.
    if (g_pendingSize.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(ConsoleMutex());
    FlushPendingLocked();
}

LogCapture::LogCapture(bool muteConsole) {
    token_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
    if (muteConsole && State().console) {
        restoreConsole_ = true;
        Log::SetConsoleEnabled(false);
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(token_);
    if (restoreConsole_) Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
