#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/store/ShelfPlacingType.h"

// One layout of a shelf: where the first, second, ... product of that layout stands.
class ShelfPlacing : public engine::Behaviour {
    ENGINE_COMPONENT(ShelfPlacing)
public:
    ShelfPlacingType PlacingType = ShelfPlacingType::Default_Front_4x3x1;
    std::vector<engine::Ref<engine::Transform>> spots;

    static void Reflect(engine::TypeBuilder<ShelfPlacing>& t) {
        t.Field("PlacingType", &ShelfPlacing::PlacingType);
        t.Field("spots", &ShelfPlacing::spots);
    }
};
