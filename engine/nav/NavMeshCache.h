#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

class NavMesh;

// A built navigation mesh kept in a file between launches. The store's mesh takes tens of
// milliseconds to build and comes out the same whenever its inputs are the same, so a launch
// whose furniture did not move reads the mesh back instead. The file is filed under a key of
// everything the build reads (the source triangles, which of them are walkable, the settings and
// this format's version); any other key, or a file that is short, damaged or of another format,
// is not used and the mesh is built as before.
class NavMeshCache {
public:
    // Changes whenever the build would make another mesh from the same inputs.
    static constexpr std::uint32_t kFormatVersion = 1;

    // The key of a build's inputs: cheap next to the build (tens of microseconds for a store).
    static std::uint64_t Key(const NavMeshSource& source, const NavMeshBuildSettings& settings);

    // The file's bytes for a built mesh (empty for an empty mesh).
    static std::string Encode(std::uint64_t key, const NavMesh& mesh);
    // Makes `mesh` from a file's bytes when they hold a whole mesh under `key`; false otherwise,
    // with `why` saying what did not fit and the mesh left empty.
    static bool Decode(std::string_view bytes, std::uint64_t key, const NavMeshBuildSettings& settings, NavMesh& mesh,
                       std::string* why = nullptr);

    // The same through a file of the data folder (a relative path is taken inside it). Loading
    // never logs an error: a missing or unusable cache only means a build. Saving replaces the
    // file in one step, so a reader finds the old cache or the new one; it is not flushed to disk
    // (milliseconds on a busy disk, at every layout change), so after a power cut the file may be
    // missing or cut short, which Load takes as no cache.
    static bool Load(const std::filesystem::path& file, std::uint64_t key, const NavMeshBuildSettings& settings,
                     NavMesh& mesh, std::string* why = nullptr);
    static bool Save(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh);
};

}  // namespace engine
