/*
 * Makes sure a drawn element has a rectangle, and marks the current interface dirty when the
 * graphic is switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
    // A rectangle that is being destroyed does not count, so a new one is added then.
    if (!RectTransform::IsOn(gameObject())) gameObject()->AddComponent<RectTransform>();
}
void Graphic::OnEnable() { UiSystem::MarkCurrentDirty(); }
void Graphic::OnDisable() { UiSystem::MarkCurrentDirty(); }

}  // namespace engine
