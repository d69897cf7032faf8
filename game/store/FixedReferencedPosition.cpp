/*
 * Glides the object to a point in front of the reference with a short tween, then pins it there
 * each LateUpdate. SetReferenced has to measure the distance before it asks Target for the point.
 */
#include "game/store/FixedReferencedPosition.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(FixedReferencedPosition);

glm::vec3 FixedReferencedPosition::Target() const {
    engine::Transform* r = referencedTransform.Get();
    if (!r) return transform()->position();
    glm::vec3 f = r->forward();
    glm::vec3 p = r->position();
    return {p.x + f.x * forwardDistance, fixedYPos, p.z + f.z * forwardDistance};
}

void FixedReferencedPosition::SetReferenced(engine::Transform* reference, float y) {
    referencedTransform = reference;
    fixedYPos = y;
    if (reference) forwardDistance = glm::distance(transform()->position(), reference->position());
    timeSet = engine::Time::time;
    engine::tween::Move(transform(), Target(), kGlideSeconds);
}

void FixedReferencedPosition::LateUpdate() {
    // During the 0.1 second glide the tween moves the object; setting the position here too would
    // override it.
    if (!referencedTransform || engine::Time::time - timeSet < kGlideSeconds) return;
    transform()->SetPosition(Target());
}
