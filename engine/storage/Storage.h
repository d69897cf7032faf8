#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The game's persistent data folder and safe file access inside it. The folder is
// $XDG_DATA_HOME/supermarket, else ~/.local/share/supermarket, unless the program overrides it
// (--data-dir). Relative paths given to the file operations are taken inside that folder.
//
// The file operations may be called from the save writer's thread as well as the main thread.
class Storage {
public:
    static std::string PersistentDataPath();
    // An empty path goes back to the default folder.
    static void SetPersistentDataPath(const std::filesystem::path& dir);

    // The full path of a file: relative paths are joined to the data folder.
    static std::filesystem::path Resolve(const std::filesystem::path& path);

    enum class ReadResult { Ok, Missing, TooLarge, Failed };
    // Reads a whole file. False when it is missing or unreadable (the latter is logged).
    static bool ReadFile(const std::filesystem::path& path, std::string& out);
    // Reads a whole file of at most `maxBytes`; a larger file is refused from its size alone,
    // without reading it. Nothing is logged: `why` says what went wrong.
    static ReadResult ReadFileCapped(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                                     std::string* why = nullptr);
    // The first `maxBytes` of a file (all of it when shorter) and its whole size, for a quick look
    // at what a file starts with.
    static ReadResult ReadFileHead(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                                   std::uint64_t& fileSize, std::string* why = nullptr);
    // Replaces the file in one step: the bytes go to a temporary file in the same folder, which is
    // flushed to disk and renamed over the target, so a crash leaves either the old or the new file.
    // Creates missing folders. On failure the old file is untouched, the error is logged, and the
    // result is false.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
    // The same without logging, for a thread that must not touch the log: `why` holds the reason.
    // A file the game can make again (a cache) may skip the flushes to disk, which cost
    // milliseconds on a busy disk: readers still see the old file or the new one, but after a
    // power cut the file may be missing or cut short, so its reader must check it.
    enum class Durability { Flushed, Unflushed };
    static bool WriteFileAtomicQuiet(const std::filesystem::path& path, std::string_view bytes, std::string* why,
                                     Durability durability = Durability::Flushed);
    static bool Exists(const std::filesystem::path& path);
    // True when the file is gone afterwards (also when it never existed).
    static bool DeleteFile(const std::filesystem::path& path);

    // Removes the temporary files that interrupted atomic writes left in a folder (the data folder
    // when empty). Files of writes still running in this process are left alone. Returns how
    // many were removed.
    static int RemoveLeftoverTempFiles(const std::filesystem::path& dir = {});
    // Whether a file name is one of the temporary files of an atomic write.
    static bool IsTempFileName(std::string_view name);

    // The steps of an atomic write, for tests that make a write fail or stop at one of them.
    enum class WriteStep { Open, HalfWritten, Written, Flushed, Renamed };
    // Called at every step of every atomic write (from whichever thread writes); returning false
    // fails the write there as a full disk would. An empty hook removes it.
    using WriteHook = std::function<bool(WriteStep, const std::filesystem::path& target)>;
    static void SetWriteHook(WriteHook hook);
};

}  // namespace engine
