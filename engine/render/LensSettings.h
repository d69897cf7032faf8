#pragma once
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The optics of a virtual camera.
struct LensSettings {
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.f;

    static void Reflect(TypeBuilder<LensSettings>& t) {
        t.Field("fieldOfView", &LensSettings::fieldOfView);
        t.Field("nearClipPlane", &LensSettings::nearClipPlane);
        t.Field("farClipPlane", &LensSettings::farClipPlane);
    }
};

}  // namespace engine
