#pragma once
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSetting.h"

namespace engine {

// Padding inside a layout group's rectangle, in canvas units. A new value of a side lays the
// interface out again.
struct RectOffset {
    UiSetting<float> left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    static void Reflect(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

}  // namespace engine
