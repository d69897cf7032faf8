#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

// The cart footer of the product grid: boxes and total, the buy and the clear buttons.
class CartControll : public engine::Behaviour {
    ENGINE_COMPONENT(CartControll)
public:
    static void Reflect(engine::TypeBuilder<CartControll>& t);

    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::Text> Price;

    void UpdateContent(int amount, float price);
    void Buy();
    void Clear();
};
