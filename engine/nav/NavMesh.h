#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

// A built navigation mesh and the queries on it. An empty mesh (nothing walkable was given)
// answers every query with a failure.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. Returns false, leaving an empty mesh, when nothing walkable came out.
    bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
    // Replaces the mesh with one a build made before (its `Data()`), for these settings. False,
    // leaving an empty mesh, when the bytes are not a whole mesh of this program's format.
    bool Load(std::vector<unsigned char> data, const NavMeshBuildSettings& settings);
    void Clear();
    bool IsEmpty() const;
    // The built mesh as bytes, exactly as the build made them (empty for an empty mesh): what a
    // cache keeps so that the next launch need not build the same mesh again.
    const std::vector<unsigned char>& Data() const;
    int PolygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }

    // The nearest point of the mesh within `maxDistance` (horizontal and vertical search range).
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // A path from `from` to `to`. The start must be on (or just above) the mesh, else the path is
    // invalid; a destination off the mesh or in an unreachable place gives a partial path to the
    // closest reachable point, or an invalid one when no part of the mesh is near it.
    NavMeshPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;

private:
    bool Init(std::vector<unsigned char> data, int polygons);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshBuildSettings settings_;
};

}  // namespace engine
