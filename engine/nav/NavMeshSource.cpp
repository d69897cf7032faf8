/*
 * Gathers boxes and loose triangles into flat arrays: three floats per vertex, three indices and
 * one walkable flag per triangle. The arrays grow together, so flag i belongs to indices 3i to 3i
 * + 2. Vertices are shared only within a box.
 */
#include "engine/nav/NavMeshSource.h"

namespace engine {

int NavMeshSource::AddVertex(const glm::vec3& v) {
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
    // The index of the vertex just added: nine floats make three vertices, so the third gets 2.
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavMeshSource::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool walkable) {
    indices_.push_back(AddVertex(a));
    indices_.push_back(AddVertex(b));
    indices_.push_back(AddVertex(c));
    walkable_.push_back(walkable);
}

void NavMeshSource::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                           bool walkable) {
    // Taken before the corners are added, so that base + 0 to base + 7 name this box's own
    // vertices.
    int base = static_cast<int>(vertices_.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the positive side of x, y and z: corner 6 is (-x, +y, +z).
        // The face table relies on this numbering.
        glm::vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                         (i & 4) ? halfExtents.z : -halfExtents.z);
        AddVertex(center + rotation * corner);
    }
    // Counter-clockwise seen from outside with Y up, as Recast expects for its slope test.
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3},  // top (+Y)
                                     {0, 1, 5}, {0, 5, 4},  // bottom
                                     {0, 2, 3}, {0, 3, 1},  // -Z
                                     {4, 5, 7}, {4, 7, 6},  // +Z
                                     {0, 4, 6}, {0, 6, 2},  // -X
                                     {1, 3, 7}, {1, 7, 5}}; // +X
    for (auto& f : faces) {
        for (int k = 0; k < 3; ++k) indices_.push_back(base + f[k]);
        walkable_.push_back(walkable);
    }
}

void NavMeshSource::Clear() {
    vertices_.clear();
    indices_.clear();
    walkable_.clear();
}

}  // namespace engine
