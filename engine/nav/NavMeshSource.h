#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The triangles a navigation mesh is built from. Walkable triangles (floors) can be stood on;
// blocking triangles (walls, shelves) only take space away.
class NavMeshSource {
public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool walkable);
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, bool walkable);
    void Clear();

    bool Empty() const { return indices_.empty(); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const std::vector<float>& Vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<bool>& Walkable() const { return walkable_; }  // one per triangle

private:
    int AddVertex(const glm::vec3& v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<bool> walkable_;
};

}  // namespace engine
