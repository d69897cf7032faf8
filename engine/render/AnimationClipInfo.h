#pragma once
#include <string>

#include "engine/scene/TypeRegistry.h"

namespace engine {

// A named clip or animator state with its length.
struct AnimationClipInfo {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = true;

    static void Reflect(TypeBuilder<AnimationClipInfo>& t) {
        t.Field("name", &AnimationClipInfo::name);
        t.Field("length", &AnimationClipInfo::length);
        t.Field("loop", &AnimationClipInfo::loop);
    }
};

}  // namespace engine
