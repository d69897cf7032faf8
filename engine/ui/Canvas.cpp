/*
 * Works out how many pixels a canvas unit takes, finds the canvas that owns the sorting, and ties
 * the canvas to the current world's UiSystem. Awake makes sure there is a RectTransform, OnEnable
 * registers the canvas and OnDisable takes it out again. The parent walks read enabled state
 * afresh on each call, so nothing here has to be kept in step when the hierarchy changes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_ENUM(CanvasRenderMode, {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                        {"WorldSpace", CanvasRenderMode::WorldSpace}});

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("overrideSorting", &Canvas::overrideSorting);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::EffectiveScale() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.f;
    const glm::vec2 screen = Screen::size();
    float scale = scaleFactor;
    const glm::vec2 reference = referenceResolution;
    // Both logarithms need positive ratios, so a zero reference or an empty screen leaves
    // scaleFactor in charge.
    if (reference.x > 0.f && reference.y > 0.f && screen.x > 0.f && screen.y > 0.f) {
        // Blend in log space so matching half way between width and height is fair to both.
        const float lw = std::log2(screen.x / reference.x);
        const float lh = std::log2(screen.y / reference.y);
        const float m = Mathf::Clamp01(matchWidthOrHeight);
        // On a 1920x1080 screen with a 960x1080 reference, lw is 1 and lh is 0; a match of 0.5
        // gives exp2(0.5), about 1.41.
        scale = std::exp2(lw + (lh - lw) * m);
    }
    return scale > 0.f ? scale : 1.f;
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto* c : p->gameObject()->GetComponents<Canvas>())
            if (c->IsEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    if (overrideSorting) return found;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto* c : p->gameObject()->GetComponents<Canvas>())
            if (c->IsEnabled()) {
                // Each enabled ancestor replaces the last, so without an override the topmost one
                // wins.
                found = c;
                if (c->overrideSorting) return c;
            }
    return found;
}

void Canvas::SetOverrideSorting(bool on, int order) {
    overrideSorting = on;
    sortingOrder = order;
    UiSystem::MarkCurrentDirty();
}

void Canvas::ForceUpdateCanvases() {
    if (auto* ui = UiSystem::Current()) ui->Layout();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    World* w = World::Current();
    if (!w) return;
    // The pointer reaches a canvas only through these; they are made here, outside the frame's
    // walk over the systems.
    w->GetSystem<InputSystem>();
    w->GetSystem<EventSystem>();
    w->GetSystem<UiSystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    // FindSystem rather than GetSystem, so disabling a canvas never makes a UiSystem just to leave
    // it.
    if (World* w = World::Current())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->UnregisterCanvas(this);
}

}  // namespace engine
