#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"

// One face of the open sign.
class PlateModel : public engine::Behaviour {
    ENGINE_COMPONENT(PlateModel)
public:
    engine::Ref<engine::Renderer> toOutline;

    static constexpr float kSeconds = 0.3f;

    static void Reflect(engine::TypeBuilder<PlateModel>& t) { t.Field("toOutline", &PlateModel::toOutline); }

    void Show();  // full size
    void Hide();  // flat in both horizontal axes, full height
};
