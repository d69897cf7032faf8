#pragma once
#include "engine/storage/Storage.h"
#include "support/TempDir.h"

// Points the persistent data folder at a fresh temp folder for one test and back afterwards.
class DataDirScope {
public:
    DataDirScope() { engine::Storage::SetPersistentDataPath(dir_.path()); }
    ~DataDirScope() { engine::Storage::SetPersistentDataPath({}); }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
};
