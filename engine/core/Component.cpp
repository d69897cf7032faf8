/*
 * Answers questions through the owning game object, giving null, an empty name or false while
 * there is none.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

// The lifecycle flags, world place and gameObject_ keep their defaults, so a copy starts
// unattached.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), interfaceRole_(other.interfaceRole_) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

bool Component::IsActiveAndEnabled() const {
    return gameObject_ && enabled_ && gameObject_->activeInHierarchy() && !destroying_;
}

}  // namespace engine
