/*
 * Adds rotateSpeed times the frame time to the rotation each frame, so the spin does not depend on
 * the frame rate.
 */
#include "game/scene/RotatingObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(RotatingObject);

void RotatingObject::Reflect(engine::TypeBuilder<RotatingObject>& t) { t.Field("rotateSpeed", &RotatingObject::rotateSpeed); }

void RotatingObject::Update() { transform()->Rotate(rotateSpeed * engine::Time::deltaTime); }
