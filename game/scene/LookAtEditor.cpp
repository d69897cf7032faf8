/*
 * Turns its object to face the target's current position every frame, and leaves the rotation
 * alone while no target is set.
 */
#include "game/scene/LookAtEditor.h"

#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(LookAtEditor);

void LookAtEditor::Reflect(engine::TypeBuilder<LookAtEditor>& t) { t.Field("lookAt", &LookAtEditor::lookAt); }

void LookAtEditor::Update() {
    if (engine::Transform* target = lookAt.Get()) transform()->LookAt(target->position());
}
