/*
 * Turns triangle geometry into a one-tile Detour navigation mesh by way of Recast's voxel steps,
 * and answers nearest-point and path queries on it. Build makes the tile from geometry and Load
 * takes the bytes of an earlier one. Both empty the object first and finish in Init, which stores
 * mesh and query only once both work, so a failure on the way leaves an empty mesh. The queries
 * test IsEmpty before they touch Detour, because the query pointer is null until then.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Size of the polygon buffer in CalculatePath. A longer route is cut at its far end, so its last
// polygon is not the goal's and the path counts as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// The one flag bit that Build sets on walkable polygons and the query filter asks for; the two
// must stay the same bit.
constexpr unsigned short kWalkFlag = 1;
// How far a destination may lie from the mesh and still count as reached exactly.
constexpr float kSnapRange = 1.0f;
// How far we look for the closest part of the mesh for a destination outside it.
constexpr float kPartialRange = 10.0f;

// Owns one Recast object and releases it with the matching rcFree function, so each early return
// in Build frees whatever was allocated up to there.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p = nullptr;
    RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() {
        if (p) Free(p);
    }
    // A copy would free the same object twice.
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

// Keeps the Detour types out of the header. `mesh` and `query` are either both set or both null.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    // The tile as the build made it: Detour writes its links into the copy it is given.
    std::vector<unsigned char> data;

    // A polygon passes the filter when it has the walk flag; no flag excludes one.
    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Reset(); }
    // The query points into the mesh, so it goes first. Freeing the mesh also frees the tile copy
    // it was given; `data` is a separate buffer.
    void Reset() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        data.clear();
    }

    // Needs a live query, so callers rule out an empty mesh first. `extents` are half sizes of the
    // search box around `p`. `onMesh` means something only when the returned reference is not 0.
    dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& extents, glm::vec3& onMesh) const {
        dtPolyRef ref = 0;
        float pos[3] = {p.x, p.y, p.z};
        float ext[3] = {extents.x, extents.y, extents.z};
        float out[3] = {p.x, p.y, p.z};
        // A search that finds no polygon still succeeds, with `ref` left at 0, so both outcomes
        // reach the caller as 0.
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, out))) return 0;
        onMesh = glm::vec3(out[0], out[1], out[2]);
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

void NavMesh::Clear() { impl_->Reset(); }
bool NavMesh::IsEmpty() const { return impl_->mesh == nullptr; }
const std::vector<unsigned char>& NavMesh::Data() const { return impl_->data; }
int NavMesh::PolygonCount() const { return impl_->polygons; }

bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    // Emptied before any check, so every `return false` below leaves an empty mesh and not the
    // previous one.
    impl_->Reset();
    settings_ = settings;
    bool anyWalkable = std::find(source.Walkable().begin(), source.Walkable().end(), true) != source.Walkable().end();
    if (source.Empty() || !anyWalkable) {
        Log::Warning("NavMesh: nothing walkable to build from; the mesh is empty");
        return false;
    }

    const float* verts = source.Vertices().data();
    int nverts = static_cast<int>(source.Vertices().size() / 3);
    const int* tris = source.Indices().data();
    int ntris = source.TriangleCount();

    // Meshes are kept between launches under a key of their inputs: a change to how they are
    // built from the same inputs must come with a new NavMeshCache::kFormatVersion.
    rcConfig cfg;
    // Fields not set below stay zero, among them tile size and border: the whole geometry becomes
    // one tile.
    std::memset(&cfg, 0, sizeof(cfg));
    // The lower bounds keep the divisions by `cs` and `ch` below away from zero.
    cfg.cs = std::max(settings.cellSize, 0.01f);
    cfg.ch = std::max(settings.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Lengths become whole cells, each rounded to the cautious side: height and radius up, climb
    // down. The defaults give 20 cells of height, 4 of climb and 3 of radius; 0.5 / 0.1666667 is
    // just under 3, so cutting it off would give 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become a cell count: 2 / 0.1666667² is just under 72 and is cut to 71.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    // Already in cells, unlike the setting above: regions under 400 cells are joined to a
    // neighbour where possible, about 11 square metres at the default cell size.
    cfg.mergeRegionArea = static_cast<int>(20.f * 20.f);
    // Detour stores at most six vertices per polygon and refuses a tile with more.
    cfg.maxVertsPerPoly = 6;
    // The detail mesh is sampled in world units, not cells: every 1 m by default, with a height
    // error of at most one cell height.
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large int sizes could overflow. The limit of
    // 67,108,864 columns is a square of 8192 cells, about 1365 m a side at the default cell size.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 64LL * 1024 * 1024) {
        Log::Error("NavMesh: geometry bounds are empty or too large to voxelise");
        return false;
    }

    // Logging and timers are off in this context, so the messages below are what reports a failed
    // step.
    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMesh: could not create the height field");
        return false;
    }
    // Floors are walkable where their slope allows; blocking geometry keeps the null area so that
    // a shelf standing on the floor removes the floor under it.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    std::vector<int> walkTris;
    for (int t = 0; t < ntris; ++t)
        if (source.Walkable()[t]) walkTris.push_back(t);
    // Marked one triangle at a time, since walkable and blocking triangles are mixed in the index
    // list. One steeper than the slope limit leaves `area` at 0, the null area.
    for (int t : walkTris) {
        unsigned char area = 0;
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris + 3 * t, 1, &area);
        areas[t] = area;
    }
    // All triangles go in, blocking ones too, so that they take up space in the height field.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb)) {
        Log::Error("NavMesh: rasterising the geometry failed");
        return false;
    }
    // The order matters. The first filter makes low steps within the climb height walkable again,
    // the second removes spans beside a drop greater than that, and the third removes those with
    // too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Each step works on the result of the one before, and `||` stops at the first failure.
    // Eroding by the agent's radius comes before the regions, so the mesh bounds where the agent's
    // centre may be and path corners can lie right on its edge.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavMesh: building the walkable regions failed");
        return false;
    }
    RcPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Log::Error("NavMesh: building the contours failed");
        return false;
    }
    RcPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        Log::Error("NavMesh: building the polygons failed");
        return false;
    }
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Takes its heights from the compact height field, which must therefore live until here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        Log::Error("NavMesh: building the detail mesh failed");
        return false;
    }
    // Erosion takes the radius off both sides, so a passage narrower than the agent leaves no
    // polygons.
    if (poly->npolys == 0) {
        Log::Warning("NavMesh: no walkable area is left after the agent's clearance; the mesh is empty");
        return false;
    }
    // Detour indexes the vertices of a tile with 16 bits and keeps 0xffff as a special value.
    if (poly->nverts >= 0xffff) {
        Log::Error("NavMesh: too many vertices for one tile");
        return false;
    }
    // Recast leaves the flags at zero, and the query filter would then refuse every polygon.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, so they come from the settings and not from the
    // cell counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up the nearest-polygon search; its nodes are one of the sections IsWholeTile
    // adds up.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: creating the navigation data failed");
        return false;
    }
    // Detour allocated the buffer, so dtFree must release it; the vector keeps its own copy.
    std::vector<unsigned char> bytes(data, data + dataSize);
    dtFree(data);
    return Init(std::move(bytes), poly->npolys);
}

namespace {
// Whether `data` is one whole tile of the layout this program's Detour reads: the header's counts
// must account for every byte, so a damaged file cannot make Detour read past its end.
bool IsWholeTile(const std::vector<unsigned char>& data) {
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // The upper bound also keeps each section's size below within an int: 16,777,216 vertices of
    // 12 bytes make about 201 million.
    for (int n : counts)
        if (n < 0 || n > (1 << 24)) return false;
    // Detour looks up detail meshes by polygon index, so the two counts must match. Build makes no
    // off-mesh connections, and the sum below has no section for them.
    if (h.polyCount == 0 || h.detailMeshCount != h.polyCount || h.offMeshConCount != 0) return false;
    // Adds the sections in tile order, each rounded up to four bytes as Detour lays them out. The
    // total must match exactly, so surplus bytes are refused as well as missing ones.
    long long size = dtAlign4(sizeof(dtMeshHeader));
    size += dtAlign4(static_cast<int>(sizeof(float) * 3 * h.vertCount));
    size += dtAlign4(static_cast<int>(sizeof(dtPoly) * h.polyCount));
    size += dtAlign4(static_cast<int>(sizeof(dtLink) * h.maxLinkCount));
    size += dtAlign4(static_cast<int>(sizeof(dtPolyDetail) * h.detailMeshCount));
    size += dtAlign4(static_cast<int>(sizeof(float) * 3 * h.detailVertCount));
    size += dtAlign4(static_cast<int>(4 * h.detailTriCount));
    size += dtAlign4(static_cast<int>(sizeof(dtBVNode) * h.bvNodeCount));
    return size == static_cast<long long>(data.size());
}
}  // namespace

// The settings must be those the bytes were built with: CalculatePath takes its vertical search
// range from them. Bytes that do not fit are refused without a log line.
bool NavMesh::Load(std::vector<unsigned char> data, const NavMeshBuildSettings& settings) {
    impl_->Reset();
    settings_ = settings;
    if (!IsWholeTile(data)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof(h));
    return Init(std::move(data), h.polyCount);
}

// Expects an emptied `impl_`, as both callers leave it. Detour works on its own copy, so `bytes`
// can be kept unchanged for Data().
bool NavMesh::Init(std::vector<unsigned char> bytes, int polygons) {
    // Must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!copy) {
        Log::Error("NavMesh: no memory for the navigation data");
        return false;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
        // The mesh takes over the copy only when init succeeds, so here it is still ours to free.
        dtFree(copy);
        if (mesh) dtFreeNavMesh(mesh);
        Log::Error("NavMesh: initialising the navigation mesh failed");
        return false;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // A search that uses up its 4096 nodes ends at the closest polygon found so far, which
    // CalculatePath reports as partial.
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        if (query) dtFreeNavMeshQuery(query);
        // Frees the tile copy too, which the mesh owns by now.
        dtFreeNavMesh(mesh);
        Log::Error("NavMesh: initialising the path query failed");
        return false;
    }
    impl_->mesh = mesh;
    impl_->query = query;
    impl_->polygons = polygons;
    impl_->data = std::move(bytes);
    return true;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (IsEmpty() || !(maxDistance > 0.f)) return std::nullopt;
    glm::vec3 onMesh;
    if (!impl_->Nearest(point, glm::vec3(maxDistance), onMesh)) return std::nullopt;
    // The search covers a box, whose corners lie farther out than `maxDistance`: with 1, a hit
    // offset by 0.9 in both x and z is 1.27 away and is dropped.
    if (glm::length(onMesh - point) > maxDistance) return std::nullopt;
    return onMesh;
}

NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    path.ClearCorners();
    if (IsEmpty()) return NavMeshPathStatus::PathInvalid;
    // Sideways the start may be 1 m off the mesh, but up and down a whole agent height, 2 m by
    // default.
    glm::vec3 snap(kSnapRange, settings_.agentHeight, kSnapRange);
    glm::vec3 start, end;
    dtPolyRef startRef = impl_->Nearest(from, snap, start);
    if (!startRef) return NavMeshPathStatus::PathInvalid;
    bool endOffMesh = false;
    dtPolyRef endRef = impl_->Nearest(to, snap, end);
    if (!endRef) {
        // Second try in a wider box. A hit here makes the path partial even if its polygon can be
        // reached.
        endRef = impl_->Nearest(to, glm::vec3(kPartialRange, kPartialRange, kPartialRange), end);
        if (!endRef) return NavMeshPathStatus::PathInvalid;
        endOffMesh = true;
    }

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    // Passing `&start.x` hands Detour the vector as three consecutive floats.
    dtStatus st = impl_->query->findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavMeshPathStatus::PathInvalid;
    // Partial for any of three reasons: the goal was off the mesh, Detour says so, or the corridor
    // ends on another polygon.
    bool partial = endOffMesh || dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    glm::vec3 target = end;
    if (polys[npolys - 1] != endRef) {
        // The path stops on the reachable polygon closest to the goal.
        if (dtStatusFailed(impl_->query->closestPointOnPoly(polys[npolys - 1], &end.x, &target.x, nullptr)))
            return NavMeshPathStatus::PathInvalid;
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    // Pulls the path tight inside the polygon corridor. The first corner is the start itself,
    // which is why an agent heads for the second.
    st = impl_->query->findStraightPath(&start.x, &target.x, polys, npolys, straight, flags, refs, &ncorners, kMaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners;
    corners.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    NavMeshPathStatus status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.Set(status, std::move(corners));
    return status;
}

}  // namespace engine
