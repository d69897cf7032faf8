/*
 * Keeps plain pointers to the surfaces and agents registered with it, without owning them, so each
 * must be removed before it is destroyed. Update advances the agents, and a rebuilt surface makes
 * them plan again.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void NavMeshSystem::AddSurface(NavMeshSurface* s) {
    if (std::find(surfaces_.begin(), surfaces_.end(), s) == surfaces_.end()) surfaces_.push_back(s);
}
void NavMeshSystem::RemoveSurface(NavMeshSurface* s) { std::erase(surfaces_, s); }
void NavMeshSystem::AddAgent(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}
void NavMeshSystem::RemoveAgent(NavMeshAgent* a) { std::erase(agents_, a); }

// Surfaces are tried in the order they were added, so the first hit wins even if a later one is
// nearer. On null, onMesh is left untouched.
const NavMesh* NavMeshSystem::MeshAt(glm::vec3 position, float range, glm::vec3* onMesh) const {
    for (NavMeshSurface* s : surfaces_) {
        if (s->IsEmpty()) continue;
        if (auto p = s->navMesh().SamplePosition(position, range)) {
            if (onMesh) *onMesh = *p;
            return &s->navMesh();
        }
    }
    return nullptr;
}

void NavMeshSystem::SurfaceRebuilt(NavMeshSurface*) {
    // Copied so that a Repath which adds or removes agents cannot invalidate the loop.
    auto agents = agents_;
    for (NavMeshAgent* a : agents) a->Repath();
}

void NavMeshSystem::Update(float deltaTime) {
    // A copy: an arrival may disable or destroy agents.
    walking_.assign(agents_.begin(), agents_.end());
    // Looked up again before each step, since an earlier agent's Advance may have removed this
    // one; agents added meanwhile wait for the next Update.
    for (NavMeshAgent* a : walking_)
        if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) a->Advance(deltaTime);
}

}  // namespace engine
