#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kAppFolder = "supermarket";

std::optional<fs::path>& Override() {
    static std::optional<fs::path> dir;
    return dir;
}

std::string HomeDirectory() {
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

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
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

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::string Storage::PersistentDataPath() {
    if (Override()) return Override()->string();
    return DefaultDataPath().string();
}

void Storage::SetPersistentDataPath(const fs::path& dir) {
    if (dir.empty()) {
        Override().reset();
        return;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    Override() = ec ? dir : absolute.lexically_normal();
}

fs::path Storage::Resolve(const fs::path& path) {
    if (path.is_absolute()) return path;
    return fs::path(PersistentDataPath()) / path;
}

bool Storage::ReadFile(const fs::path& path, std::string& out) {
    fs::path full = Resolve(path);
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Log::Error("Cannot read " + full.string() + ": " + ErrnoText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Log::Error("Cannot read " + full.string() + ": it is a folder");
        return false;
    }
    std::string data;
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::Error("Cannot read " + full.string() + ": " + ErrnoText(err));
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

bool Storage::WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    fs::path full = Resolve(path);
    fs::path dir = full.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            Log::Error("Cannot create folder " + dir.string() + ": " + ec.message());
            return false;
        }
    }
    static std::atomic<unsigned> counter{0};
    std::string tempName = ".";
    tempName += full.filename().string();
    tempName += ".tmp-";
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(counter++);
    fs::path temp = dir / tempName;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("Cannot write " + full.string() + ": " + ErrnoText(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Cannot write " + full.string() + ": " + ErrnoText(err));
        return false;
    }
    // Without this the rename itself may be lost on a power cut, leaving the old file.
    SyncDirectory(dir.empty() ? fs::path(".") : dir);
    return true;
}

bool Storage::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(path), ec);
}

bool Storage::DeleteFile(const fs::path& path) {
    fs::path full = Resolve(path);
    if (::unlink(full.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("Cannot delete " + full.string() + ": " + ErrnoText(errno));
    return false;
}

}  // namespace engine
