#pragma once
#include <tuple>

#include <glm/vec3.hpp>

#include "game/core/save/SaveRecord.h"
#include "game/store/ProductType.h"

// One loose box lying in the store.
class CardboxRecord : public SaveRecord {
    SAVE_RECORD(CardboxRecord)
public:
    ::ProductType ProductType = ::ProductType::StoreProduct;
    int ProductTypeId = 0;   // the product or furniture id in the box
    int ProductsNumber = 0;  // units left
    glm::vec3 Position{0.f};
    glm::vec3 Rotation{0.f};  // Euler degrees

    static constexpr auto Fields() {
        return std::tuple{Field("ProductType", &CardboxRecord::ProductType), Field("ProductTypeId", &CardboxRecord::ProductTypeId),
                          Field("ProductsNumber", &CardboxRecord::ProductsNumber), Field("Position", &CardboxRecord::Position),
                          Field("Rotation", &CardboxRecord::Rotation)};
    }
};
