#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's persistent data folder and safe file access inside it. The folder is
// $XDG_DATA_HOME/supermarket, else ~/.local/share/supermarket, unless the program overrides it
// (--data-dir). Relative paths given to the file operations are taken inside that folder.
class Storage {
public:
    static std::string PersistentDataPath();
    // An empty path goes back to the default folder.
    static void SetPersistentDataPath(const std::filesystem::path& dir);

    // The full path of a file: relative paths are joined to the data folder.
    static std::filesystem::path Resolve(const std::filesystem::path& path);

    // Reads a whole file. False when it is missing or unreadable (the latter is logged).
    static bool ReadFile(const std::filesystem::path& path, std::string& out);
    // Replaces the file in one step: the bytes go to a temporary file in the same folder, which is
    // flushed to disk and renamed over the target, so a crash leaves either the old or the new file.
    // Creates missing folders. On failure the old file is untouched, the error is logged, and the
    // result is false.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
    static bool Exists(const std::filesystem::path& path);
    // True when the file is gone afterwards (also when it never existed).
    static bool DeleteFile(const std::filesystem::path& path);
};

}  // namespace engine
