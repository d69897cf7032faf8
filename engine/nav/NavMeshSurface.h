#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

enum class NavMeshCollectObjects { Children, All };

// Builds the walkable mesh from the colliders under it (or in the whole scene): colliders on
// `walkableLayers` are floors whose tops can be walked, colliders on `obstacleLayers` only take
// space away. Triggers, the character controller and moving rigid bodies are left out. The
// mesh is built when the surface is enabled and again whenever BuildNavMesh is called; a build
// from the same geometry and settings as the mesh it has keeps that mesh. A surface with a
// `cacheFile` (in the data folder) keeps its last mesh there, so a launch whose geometry did not
// change reads the mesh back instead of building it (see NavMeshCache). A `bakedFile` (an asset)
// holds the mesh of the authored layout, for a first launch: it is used only when its key is
// that of the geometry found, so a stale one costs a build and nothing else.
class NavMeshSurface : public Behaviour {
    ENGINE_COMPONENT(NavMeshSurface)
public:
    NavMeshSurface();
    NavMeshSurface(const NavMeshSurface& other);
    ~NavMeshSurface() override;

    // Rebuilds now from the current colliders. False when nothing walkable was found (the mesh
    // is then empty and every query on it fails).
    bool BuildNavMesh();
    void RemoveData();
    const NavMesh& navMesh() const { return *mesh_; }
    bool IsEmpty() const { return mesh_->IsEmpty(); }
    NavMeshBuildSettings& settings() { return settings_; }
    LayerMask walkableLayers() const { return walkableLayers_; }
    void SetWalkableLayers(LayerMask mask) { walkableLayers_ = mask; }
    LayerMask obstacleLayers() const { return obstacleLayers_; }
    void SetObstacleLayers(LayerMask mask) { obstacleLayers_ = mask; }
    void SetCollectObjects(NavMeshCollectObjects what) { collectObjects_ = what; }
    const std::string& cacheFile() const { return cacheFile_; }
    void SetCacheFile(std::string file) { cacheFile_ = std::move(file); }
    const std::string& bakedFile() const { return bakedFile_; }
    void SetBakedFile(std::string asset) { bakedFile_ = std::move(asset); }
    // How the last BuildNavMesh came by its mesh.
    enum class MeshOrigin { None, Built, Kept, Cached, Baked };
    MeshOrigin lastOrigin() const { return lastOrigin_; }

    // The geometry a build would use now.
    NavMeshSource CollectSources() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<NavMeshSurface>& t);

private:
    bool LoadBaked(std::uint64_t key);

    NavMeshCollectObjects collectObjects_ = NavMeshCollectObjects::Children;
    LayerMask walkableLayers_{~0};
    LayerMask obstacleLayers_{0};
    bool buildOnEnable_ = true;
    NavMeshBuildSettings settings_;
    std::string cacheFile_;
    std::string bakedFile_;
    std::unique_ptr<NavMesh> mesh_;
    // The key of the inputs the mesh was made from (0: none).
    std::uint64_t meshKey_ = 0;
    MeshOrigin lastOrigin_ = MeshOrigin::None;
};

}  // namespace engine
