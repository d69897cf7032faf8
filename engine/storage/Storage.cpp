/*
 * Reads, replaces and deletes files through POSIX calls, placing relative paths inside a data
 * folder that can be overridden. The readers share OpenToRead and ReadSome; a write goes to a
 * uniquely named hidden file beside the target and is then renamed over it. The override and the
 * write hook sit behind one mutex, which is released before file work starts or a hook runs.
 * RemoveLeftoverTempFiles finds abandoned files by name alone, so the naming in
 * WriteFileAtomicQuiet and the parsing in IsTempFileName have to change together.
 */
#include "engine/storage/Storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kAppFolder = "supermarket";

// The override and the test hook are read by the save writer's thread too.
std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}

// Callers hold StateMutex while they use the reference. No value means the default folder, which
// is worked out again on each request.
std::optional<fs::path>& Override() {
    static std::optional<fs::path> dir;
    return dir;
}

std::shared_ptr<const Storage::WriteHook>& Hook() {
    static std::shared_ptr<const Storage::WriteHook> hook;
    return hook;
}

// Hands out shared ownership, so a write in progress keeps its hook alive even if another thread
// replaces or removes it meanwhile.
std::shared_ptr<const Storage::WriteHook> CurrentHook() {
    std::lock_guard lock(StateMutex());
    return Hook();
}

constexpr std::string_view kTempMarker = ".tmp-";

std::string HomeDirectory() {
    // A HOME that is set but empty counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path DefaultDataPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / kAppFolder;
    std::string home = HomeDirectory();
    if (!home.empty()) return fs::path(home) / ".local" / "share" / kAppFolder;
    return fs::current_path() / kAppFolder;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// A file opened to be read: its descriptor and size, or why it cannot be read.
struct ReadOpen {
    int fd = -1;
    std::uint64_t size = 0;
    Storage::ReadResult result = Storage::ReadResult::Ok;
    std::string why;
};

// On success the caller owns fd and must close it. On failure fd is -1, nothing is left open, and
// result and why tell the cause. A path that runs through a plain file (ENOTDIR) counts as
// missing, like ENOENT.
ReadOpen OpenToRead(const fs::path& full) {
    ReadOpen f;
    auto fail = [&](Storage::ReadResult r, std::string text) {
        f.result = r;
        f.why = std::move(text);
        return std::move(f);
    };
    f.fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(Storage::ReadResult::Missing, "no such file");
        return fail(Storage::ReadResult::Failed, ErrnoText(err));
    }
    struct stat st {};
    const bool statted = ::fstat(f.fd, &st) == 0;
    // Saved now because the close below may overwrite errno.
    const int err = errno;
    // Opening a folder read-only succeeds, so folders have to be caught here.
    if (!statted || S_ISDIR(st.st_mode)) {
        ::close(f.fd);
        f.fd = -1;
        return fail(Storage::ReadResult::Failed, statted ? "it is a folder" : ErrnoText(err));
    }
    f.size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    return f;
}

// One read that retries when a signal interrupts it: the bytes read, 0 at the end, -1 on error.
ssize_t ReadSome(int fd, char* into, size_t room) {
    for (;;) {
        ssize_t n = ::read(fd, into, room);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the reason.
bool WriteRaw(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// With a test hook the bytes go in two halves, so the hook can stop the write between them.
bool WriteAll(int fd, std::string_view bytes, const Storage::WriteHook* hook, const fs::path& target) {
    if (!hook) return WriteRaw(fd, bytes.data(), bytes.size());
    // An odd size puts the spare byte in the second part: 5 bytes go as 2 and 3.
    size_t half = bytes.size() / 2;
    if (!WriteRaw(fd, bytes.data(), half)) return false;
    if (!(*hook)(Storage::WriteStep::HalfWritten, target)) {
        // The caller builds its message from errno, so a stop by the hook has to set it.
        errno = ENOSPC;
        return false;
    }
    return WriteRaw(fd, bytes.data() + half, bytes.size() - half);
}

// Best effort: by the time this runs the rename is done, so a failure here is not reported.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::string Storage::PersistentDataPath() {
    {
        std::lock_guard lock(StateMutex());
        if (Override()) return Override()->string();
    }
    return DefaultDataPath().string();
}

void Storage::SetPersistentDataPath(const fs::path& dir) {
    std::error_code ec;
    // Made absolute so that a later change of the working directory does not move the data folder.
    // Done before locking, to keep the locked part short.
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    std::lock_guard lock(StateMutex());
    if (dir.empty()) {
        Override().reset();
        return;
    }
    Override() = ec ? dir : absolute.lexically_normal();
}

void Storage::SetWriteHook(WriteHook hook) {
    std::lock_guard lock(StateMutex());
    if (hook) Hook() = std::make_shared<const WriteHook>(std::move(hook));
    else Hook().reset();
}

fs::path Storage::Resolve(const fs::path& path) {
    if (path.is_absolute()) return path;
    return fs::path(PersistentDataPath()) / path;
}

bool Storage::ReadFile(const fs::path& path, std::string& out) {
    std::string why;
    // The cast gives the largest size_t, which amounts to no cap.
    ReadResult r = ReadFileCapped(path, out, static_cast<std::size_t>(-1), &why);
    if (r == ReadResult::Failed) Log::Error(why);
    return r == ReadResult::Ok;
}

Storage::ReadResult Storage::ReadFileCapped(const fs::path& path, std::string& out, std::size_t maxBytes, std::string* why) {
    fs::path full = Resolve(path);
    auto fail = [&](ReadResult r, const std::string& text) {
        if (why) *why = "Cannot read " + full.string() + ": " + text;
        return r;
    };
    ReadOpen file = OpenToRead(full);
    if (file.fd < 0) return fail(file.result, file.why);
    // Refused before the buffer is allocated, so an oversized file costs no memory.
    if (file.size > maxBytes) {
        ::close(file.fd);
        return fail(ReadResult::TooLarge, std::to_string(file.size) + " bytes, more than the " + std::to_string(maxBytes) +
                                              " a file of this kind may hold");
    }
    std::string data(static_cast<size_t>(file.size), '\0');
    size_t filled = 0;
    for (;;) {
        // A file that grows while it is read is still held to the cap.
        if (filled == data.size()) {
            // With the buffer full at the cap, a one-byte probe tells a file of exactly maxBytes,
            // which is accepted, from a longer one.
            if (data.size() >= maxBytes) {
                char probe;
                if (ReadSome(file.fd, &probe, 1) == 0) break;
                ::close(file.fd);
                return fail(ReadResult::TooLarge, "more than the " + std::to_string(maxBytes) + " bytes a file of this kind may hold");
            }
            // Room beyond the reported size is needed to see the end of the file. A 100-byte file
            // fills its buffer, the buffer grows to 65536 if the cap allows, the next read returns
            // 0, and the text is trimmed back to 100.
            data.resize(std::min(maxBytes, std::max<size_t>(data.size() * 2, 65536)));
        }
        ssize_t n = ReadSome(file.fd, data.data() + filled, data.size() - filled);
        if (n < 0) {
            int err = errno;
            ::close(file.fd);
            return fail(ReadResult::Failed, ErrnoText(err));
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(file.fd);
    data.resize(filled);
    // Assigned last, so a failed read leaves the caller's string as it was.
    out = std::move(data);
    return ReadResult::Ok;
}

Storage::ReadResult Storage::ReadFileHead(const fs::path& path, std::string& out, std::size_t maxBytes, std::uint64_t& fileSize,
                                          std::string* why) {
    fs::path full = Resolve(path);
    ReadOpen file = OpenToRead(full);
    if (file.fd < 0) {
        if (why) *why = "Cannot read " + full.string() + ": " + file.why;
        return file.result;
    }
    // Set as soon as the file is open, so it is valid even when the read below fails; it stays
    // untouched when the open fails.
    fileSize = file.size;
    // With maxBytes 64, a 5000-byte file gets a 64-byte buffer and a 10-byte file gets 10.
    std::string data(static_cast<size_t>(std::min<std::uint64_t>(file.size, maxBytes)), '\0');
    size_t filled = 0;
    while (filled < data.size()) {
        ssize_t n = ReadSome(file.fd, data.data() + filled, data.size() - filled);
        if (n < 0) {
            int err = errno;
            ::close(file.fd);
            if (why) *why = "Cannot read " + full.string() + ": " + ErrnoText(err);
            return ReadResult::Failed;
        }
        // The file was shortened after its size was taken; what was read is still returned.
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(file.fd);
    data.resize(filled);
    out = std::move(data);
    return ReadResult::Ok;
}

bool Storage::WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    std::string why;
    if (WriteFileAtomicQuiet(path, bytes, &why)) return true;
    Log::Error(why);
    return false;
}

// The order of steps carries the guarantee: write, flush, close, rename, then flush the folder.
// Renaming before the flush could leave the new name on incomplete data after a power cut.
bool Storage::WriteFileAtomicQuiet(const fs::path& path, std::string_view bytes, std::string* why, Durability durability) {
    fs::path full = Resolve(path);
    fs::path dir = full.parent_path();
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return fail("Cannot create folder " + dir.string() + ": " + ec.message());
    }
    // Taken once, so all steps of this write see the same hook.
    std::shared_ptr<const WriteHook> hookOwner = CurrentHook();
    const WriteHook* hook = hookOwner.get();
    auto step = [&](WriteStep s) { return !hook || (*hook)(s, full); };

    // The process id keeps two programs apart and the counter keeps two writes of this process
    // apart, even when both replace the same target.
    static std::atomic<unsigned> counter{0};
    // For "save.json" in process 412 the first name is ".save.json.tmp-412-0".
    std::string tempName = ".";
    tempName += full.filename().string();
    tempName += kTempMarker;
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(counter++);
    // It must share the target's folder, because rename cannot move a file across file systems.
    fs::path temp = dir / tempName;
    if (!step(WriteStep::Open)) return fail("Cannot write " + full.string() + ": " + ErrnoText(ENOSPC));
    // O_EXCL makes the open fail on an existing name instead of overwriting it, for instance a
    // leftover from an earlier process with the same id.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail("Cannot write " + full.string() + ": " + ErrnoText(errno));
    bool ok = WriteAll(fd, bytes, hook, full);
    // Meaningful when WriteAll failed; the steps below set err anew when they are the ones that
    // fail.
    int err = errno;
    if (ok && !step(WriteStep::Written)) ok = false, err = ENOSPC;
    if (ok && durability == Durability::Flushed && ::fsync(fd) != 0) ok = false, err = errno;
    // The descriptor is closed even after a failure, but an error from close counts only if
    // nothing failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // This step is announced for unflushed writes too, although they skip fsync.
    if (ok && !step(WriteStep::Flushed)) ok = false, err = ENOSPC;
    if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail("Cannot write " + full.string() + ": " + ErrnoText(err));
    }
    // Without this the rename itself may be lost on a power cut, leaving the old file.
    if (durability == Durability::Flushed) SyncDirectory(dir.empty() ? fs::path(".") : dir);
    // The hook's answer is ignored, since the target has already been replaced.
    step(WriteStep::Renamed);
    return true;
}

bool Storage::IsTempFileName(std::string_view name) {
    // ".<target>.tmp-<pid>-<n>", as WriteFileAtomicQuiet names them.
    if (name.size() < 2 || name[0] != '.') return false;
    // Searched from the end, because the target's own name may contain the marker. A position
    // below 2 would mean an empty target name, as in "..tmp-1-2".
    std::size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos || marker < 2) return false;
    std::string_view rest = name.substr(marker + kTempMarker.size());
    std::size_t dash = rest.find('-');
    // Both numbers need at least one digit. This has to be checked here because the digits test
    // below accepts an empty string.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 >= rest.size()) return false;
    auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

int Storage::RemoveLeftoverTempFiles(const fs::path& dirIn) {
    fs::path dir = dirIn.empty() ? fs::path(PersistentDataPath()) : Resolve(dirIn);
    // The closing dash stops process 41 from taking ".tmp-412-0" for its own.
    const std::string ownPrefix = std::string(kTempMarker) + std::to_string(::getpid()) + "-";
    int removed = 0;
    // Read with the system's own directory calls: every start runs this once, and the library's
    // directory iterator was the only user of its code in a start (its first calls bound and
    // paged in for a folder of two or three files).
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return 0;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !IsTempFileName(name)) continue;
        if (name.find(ownPrefix) != std::string_view::npos) continue;  // a write of this run, still going
        const fs::path path = dir / fs::path(std::string(name));
        // A link counts by what it points at, as a regular file only if that is one.
        bool regular = entry->d_type == DT_REG;
        // Some file systems do not report the entry type, so stat has to settle it.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        // For a link, unlink removes the link itself and leaves the file it points at.
        if (regular && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(folder);
    return removed;
}

bool Storage::Exists(const fs::path& path) {
    std::error_code ec;
    // A folder gives false, and so does a lookup that fails, because ec swallows the error.
    return fs::is_regular_file(Resolve(path), ec);
}

bool Storage::DeleteFile(const fs::path& path) {
    fs::path full = Resolve(path);
    if (::unlink(full.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("Cannot delete " + full.string() + ": " + ErrnoText(errno));
    return false;
}

}  // namespace engine
