/*
 * Holds a button's face value and converts it to dollars for the checkout.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}

// One note or coin of the change panel.
class ChangeButton : public engine::Behaviour {
    ENGINE_COMPONENT(ChangeButton)
public:
    // Whole dollars or whole cents, as Dollars says: 25 with Dollars false makes GetChangeValue
    // return 0.25.
    int ChangeVal = 1;
    bool Dollars = true;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::GameObject> MoneyPrefab;

    static void Reflect(engine::TypeBuilder<ChangeButton>& t);
    void Start() override;
    float GetChangeValue() const { return Dollars ? static_cast<float>(ChangeVal) : static_cast<float>(ChangeVal) / 100.f; }
    void GiveChange();
};
