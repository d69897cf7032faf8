#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiImage.h"

// A bar or ring whose fill (0 to 1) is the value shown.
class ProgressBar : public engine::Behaviour {
    ENGINE_COMPONENT(ProgressBar)
public:
    static void Reflect(engine::TypeBuilder<ProgressBar>& t);
    engine::Ref<engine::UiImage> ImageFill;
    void UpdateValue(float val);
};
