#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class TextLabel3D;
}

// The cash panel at a till: what the customer handed over, the change owed, and the change on
// the tray so far, green once it matches.
class ChangeLabels : public engine::Behaviour {
    ENGINE_COMPONENT(ChangeLabels)
public:
    engine::Ref<engine::TextLabel3D> Received;
    engine::Ref<engine::TextLabel3D> Change;
    engine::Ref<engine::TextLabel3D> Giving;
    float requiredChange = 0.f;
    engine::Color wrongColor{1.f, 0.f, 0.f, 1.f};
    engine::Color okColor{0.f, 1.f, 0.f, 1.f};

    static void Reflect(engine::TypeBuilder<ChangeLabels>& t);
    void SetReceivedAndChange(float received, float change);
    void UpdateGiving(float value);
};
