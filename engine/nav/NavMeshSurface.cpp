#include "engine/nav/NavMeshSurface.h"

#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/EnumRegistry.h"
#include "engine/storage/Resources.h"

namespace engine {

ENGINE_REGISTER_ENUM(NavMeshCollectObjects, {{"Children", NavMeshCollectObjects::Children},
                                             {"All", NavMeshCollectObjects::All}});
ENGINE_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("collectObjects", &NavMeshSurface::collectObjects_);
    t.Field("walkableLayers", &NavMeshSurface::walkableLayers_);
    t.Field("obstacleLayers", &NavMeshSurface::obstacleLayers_);
    t.Field("buildOnEnable", &NavMeshSurface::buildOnEnable_);
    t.Field("settings", &NavMeshSurface::settings_);
    t.Field("cacheFile", &NavMeshSurface::cacheFile_);
    t.Field("bakedFile", &NavMeshSurface::bakedFile_);
}

NavMeshSurface::NavMeshSurface() : mesh_(std::make_unique<NavMesh>()) {}
// A copied surface builds its own mesh when it is enabled.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Behaviour(other),
      collectObjects_(other.collectObjects_),
      walkableLayers_(other.walkableLayers_),
      obstacleLayers_(other.obstacleLayers_),
      buildOnEnable_(other.buildOnEnable_),
      settings_(other.settings_),
      cacheFile_(other.cacheFile_),
      bakedFile_(other.bakedFile_),
      mesh_(std::make_unique<NavMesh>()) {}
NavMeshSurface::~NavMeshSurface() = default;

namespace {
// Collecting from the whole scene walks every component of a late-game store (65,000 objects), and
// almost none are colliders: whether a component is one is decided once per component type, not
// by a cast for every component. The character controller is never a source.
enum class SourceKind { None, Collider, Controller };

SourceKind KindOf(Component* c) {
    // A pointer, not a map: a thread-local object with a destructor is registered on its first
    // use under the dynamic loader's lock, which waits while another thread opens a library.
    thread_local auto* const kindTable = new std::unordered_map<const std::type_info*, SourceKind>();
    auto& kinds = *kindTable;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    SourceKind kind = dynamic_cast<CharacterController*>(c) ? SourceKind::Controller
                      : dynamic_cast<Collider*>(c)          ? SourceKind::Collider
                                                            : SourceKind::None;
    kinds.emplace(type, kind);
    return kind;
}

// The enabled, solid colliders of the active objects under `g`, in hierarchy order; only the
// children `descend` lets in are looked into.
template <class Descend>
void CollectColliders(GameObject* g, std::vector<Collider*>& out, const Descend& descend) {
    if (!g->activeInHierarchy()) return;
    for (const auto& c : g->components()) {
        if (c->IsDestroying() || KindOf(c.get()) != SourceKind::Collider) continue;
        auto* collider = static_cast<Collider*>(c.get());
        if (collider->IsActiveAndEnabled() && !collider->isTrigger()) out.push_back(collider);
    }
    for (int i = 0, n = g->ChildCount(); i < n; ++i)
        if (descend(g->ChildAt(i))) CollectColliders(g->ChildAt(i), out, descend);
}
void CollectColliders(GameObject* g, std::vector<Collider*>& out) {
    CollectColliders(g, out, [](GameObject*) { return true; });
}

// The whole scene's colliders without walking every object: the objects of the world's enabled
// colliders and those above them are marked, and only they are walked, in hierarchy order, so the
// same colliders come in the same order. While objects are being woken, a collider may be on by
// its flags before it joined the list: then the whole scene is walked.
void CollectAllColliders(World& w, std::vector<Collider*>& out) {
    const PhysicsSystem* sys = w.FindSystem<PhysicsSystem>();
    if (!sys || w.IsWaking()) {
        for (GameObject* root : w.RootObjects()) CollectColliders(root, out);
        return;
    }
    std::unordered_set<const GameObject*> marked;
    marked.reserve(sys->EnabledColliders().size() * 2);
    for (const Collider* c : sys->EnabledColliders())
        for (const GameObject* g = c->gameObject(); g && marked.insert(g).second;) {
            const Transform* parent = g->transform()->parent();
            g = parent ? parent->gameObject() : nullptr;
        }
    auto isMarked = [&marked](GameObject* g) { return marked.count(g) != 0; };
    for (GameObject* root : w.RootObjects())
        if (isMarked(root)) CollectColliders(root, out, isMarked);
}
}  // namespace

NavMeshSource NavMeshSurface::CollectSources() const {
    NavMeshSource src;
    std::vector<Collider*> colliders;
    if (collectObjects_ == NavMeshCollectObjects::Children) {
        if (gameObject()) CollectColliders(gameObject(), colliders);
    } else if (World* w = gameObject() ? gameObject()->world() : nullptr) {
        CollectAllColliders(*w, colliders);
    }
    for (Collider* c : colliders) {
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) continue;
        int layer = c->gameObject()->layer();
        bool walkable = walkableLayers_.Contains(layer);
        bool obstacle = obstacleLayers_.Contains(layer);
        if (!walkable && !obstacle) continue;
        PhysicsShape s;
        std::string problem;
        if (!c->DescribeShape(s, problem)) continue;
        Transform* t = c->transform();
        glm::quat rot = t->rotation() * s.rotation;
        glm::vec3 centre = t->position() + t->rotation() * s.center;
        src.AddBox(centre, s.LocalHalfExtents(), rot, walkable && !obstacle);
    }
    return src;
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshSource source = CollectSources();
    const std::uint64_t key = NavMeshCache::Key(source, settings_);
    bool ok = true;
    // The build is deterministic: the same inputs make the same mesh, byte for byte.
    if (meshKey_ != 0 && key == meshKey_ && !mesh_->IsEmpty()) {
        lastOrigin_ = MeshOrigin::Kept;
    } else if (!cacheFile_.empty() && NavMeshCache::Load(cacheFile_, key, settings_, *mesh_)) {
        lastOrigin_ = MeshOrigin::Cached;
    } else if (LoadBaked(key)) {
        lastOrigin_ = MeshOrigin::Baked;
    } else {
        ok = mesh_->Build(source, settings_);
        lastOrigin_ = ok ? MeshOrigin::Built : MeshOrigin::None;
        if (ok && !cacheFile_.empty()) NavMeshCache::Save(cacheFile_, key, *mesh_);
    }
    meshKey_ = ok ? key : 0;
    if (gameObject() && gameObject()->world())
        if (auto* sys = gameObject()->world()->FindSystem<NavMeshSystem>()) sys->SurfaceRebuilt(this);
    return ok;
}

bool NavMeshSurface::LoadBaked(std::uint64_t key) {
    if (bakedFile_.empty()) return false;
    std::optional<std::filesystem::path> file = Resources::Find(bakedFile_);
    return file && NavMeshCache::Load(*file, key, settings_, *mesh_);
}

void NavMeshSurface::RemoveData() {
    mesh_->Clear();
    meshKey_ = 0;
    lastOrigin_ = MeshOrigin::None;
}

void NavMeshSurface::OnEnable() {
    if (!gameObject() || !gameObject()->world()) return;
    gameObject()->world()->GetSystem<NavMeshSystem>().AddSurface(this);
    if (buildOnEnable_) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    if (!gameObject() || !gameObject()->world()) return;
    if (auto* sys = gameObject()->world()->FindSystem<NavMeshSystem>()) sys->RemoveSurface(this);
}

}  // namespace engine
