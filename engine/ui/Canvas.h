#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSetting.h"
#include "engine/ui/InterfaceRole.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

// The root of an interface tree. A screen-space canvas covers the screen; with a reference
// resolution it scales so a layout authored for that resolution fits any screen (matching width,
// height or a blend of both). A world-space canvas sits in the scene at its transform, its
// rectangle in world units.
//
// A canvas inside another canvas with `overrideSorting` draws (and takes the pointer) at its own
// sorting order instead of its place in the hierarchy: a tutorial hand over every panel.
class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    Canvas() { SetInterfaceRole(kCanvasRole); }
    static void Reflect(TypeBuilder<Canvas>& t);

    // Written like plain fields; a new value lays the interface out again.
    UiSetting<CanvasRenderMode> renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    UiSetting<glm::vec2> referenceResolution = glm::vec2(0.f, 0.f);  // zero: one canvas unit is `scaleFactor` pixels
    UiSetting<float> matchWidthOrHeight = 0.f;                        // 0 width, 1 height
    UiSetting<float> scaleFactor = 1.f;
    UiSetting<bool> overrideSorting = false;
    UiSetting<int> sortingOrder = 0;

    // The pixels per canvas unit now in use.
    float EffectiveScale() const;
    bool isRootCanvas() const;
    // The canvas this one's sorting belongs to (itself when root or overriding).
    Canvas* rootCanvas() const;

    void SetOverrideSorting(bool on, int order);

    // Lays out every canvas of the current world now (after moving elements from code, before
    // asking what is under a point in the same frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
