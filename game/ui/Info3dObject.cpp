#include "game/ui/Info3dObject.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(Info3dObject);

void Info3dObject::Reflect(engine::TypeBuilder<Info3dObject>& t) {
    t.Field("label", &Info3dObject::label);
    t.Field("tracked", &Info3dObject::tracked);
}

// Pops up to the size it was made at (a speech bubble's canvas is authored a few hundred units
// wide at a small scale): growing to unit scale would make it hundreds of metres wide.
void Info3dObject::Start() {
    const glm::vec3 size = transform()->localScale();
    transform()->SetLocalScale(glm::vec3(0.f));
    engine::tween::Scale(transform(), size, kPopSeconds);
}

void Info3dObject::Update() { Face(); }

void Info3dObject::SetLabel(const std::string& lab) {
    if (label) label->SetText(lab);
}

void Info3dObject::SetTracking(engine::Transform* tr) {
    tracked = tr;
    Face();
}

void Info3dObject::Face() {
    engine::Transform* target = tracked.Get();
    if (!target) return;
    if (glm::distance(target->position(), transform()->position()) < 1e-5f) return;
    transform()->LookAt(target->position());
}
