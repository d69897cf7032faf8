#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A computed path: its status and the corners to walk through, start and end included.
class NavMeshPath {
public:
    NavMeshPathStatus status() const { return status_; }
    const std::vector<glm::vec3>& corners() const { return corners_; }
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }
    // Length of the polyline through the corners.
    float Length() const;

    void Set(NavMeshPathStatus status, std::vector<glm::vec3> corners) {
        status_ = status;
        corners_ = std::move(corners);
    }

private:
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners_;
};

}  // namespace engine
