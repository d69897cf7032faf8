/*
 * Picks random points for new and returned boxes, inside a sphere or between two markers, and uses
 * the spawner's own position when those aren't set.
 */
#include "game/store/ObjectSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(ObjectSpawner);

void ObjectSpawner::Reflect(engine::TypeBuilder<ObjectSpawner>& t) {
    t.Field("SpawnCollider", &ObjectSpawner::SpawnCollider);
    t.Field("SaveAreaLeft", &ObjectSpawner::SaveAreaLeft);
    t.Field("SaveAreaRight", &ObjectSpawner::SaveAreaRight);
}

engine::GameObject* ObjectSpawner::SpawnObject(const engine::GameObject* prefab) {
    if (!prefab) return nullptr;
    glm::vec3 point = transform()->position();
    if (engine::SphereCollider* sphere = SpawnCollider.Get()) {
        // The collider's centre is in local space and has to be turned into a world point before
        // the random offset is added.
        glm::vec3 centre = sphere->transform()->TransformPoint(sphere->center());
        point = centre + engine::Random::insideUnitSphere() * sphere->radius();
    }
    return engine::Instantiate(prefab, point, glm::quat(1.f, 0.f, 0.f, 0.f), transform());
}

glm::vec3 ObjectSpawner::GetSaveAreaPosition() const {
    if (!SaveAreaLeft || !SaveAreaRight) return transform()->position();
    glm::vec3 a = SaveAreaLeft->position();
    glm::vec3 b = SaveAreaRight->position();
    // The markers may stand either way round: x values of 3 and -1 still give a range from -1 to
    // 3.
    auto between = [](float x, float y) { return engine::Random::Range(std::min(x, y), std::max(x, y)); };
    return {between(a.x, b.x), between(a.y, b.y), between(a.z, b.z)};
}
