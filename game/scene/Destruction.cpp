/*
 * Pushes the rigid bodies among its children away from its own position once, at Start, with a
 * force drawn separately for each.
 */
#include "game/scene/Destruction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_COMPONENT(Destruction);

void Destruction::Reflect(engine::TypeBuilder<Destruction>& t) {
    t.Field("minForce", &Destruction::minForce);
    t.Field("maxForce", &Destruction::maxForce);
    t.Field("radius", &Destruction::radius);
}

void Destruction::Start() {
    const glm::vec3 centre = transform()->position();
    // Deeper descendants are not visited, and a child without a Rigidbody gets no push.
    for (engine::Transform* child : transform()->children())
        if (auto* body = child->gameObject()->GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(engine::Random::Range(minForce, maxForce), centre, radius);
}
