#pragma once
#include "engine/storage/Storage.h"
#include "support/TempDir.h"

// Points the persistent data folder at a fresh temp folder for one test and back afterwards.
class DataDirScope {
public:
    DataDirScope() : previous_(engine::Storage::PersistentDataPath()) { engine::Storage::SetPersistentDataPath(dir_.path()); }
    // Back to the folder before, which for tests is the test process's own, never the player's.
    ~DataDirScope() { engine::Storage::SetPersistentDataPath(previous_); }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
    std::string previous_;
};
