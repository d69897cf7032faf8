#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class NavMeshSurface;
class NavMeshAgent;
class NavMesh;

// The navigation of one World: its surfaces, and the agents it walks along their paths after
// every Update.
class NavMeshSystem : public WorldSystem {
public:
    int Order() const override { return 10; }
    void Update(float deltaTime) override;

    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    // Agents walking on a rebuilt surface plan their way again.
    void SurfaceRebuilt(NavMeshSurface* s);

    // The first built mesh with a point within `range` of `position`, and that point.
    const NavMesh* MeshAt(glm::vec3 position, float range, glm::vec3* onMesh = nullptr) const;
    const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }

private:
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    // The agents one frame walks, kept from frame to frame so the frame allocates nothing.
    std::vector<NavMeshAgent*> walking_;
};

}  // namespace engine
