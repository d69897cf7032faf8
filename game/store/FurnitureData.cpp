/*
 * Registers the furniture asset and exposes its three authored fields; the product base's fields
 * come in through Inherit.
 */
#include "game/store/FurnitureData.h"

ENGINE_REGISTER_ASSET(FurnitureData);

void FurnitureData::Reflect(engine::TypeBuilder<FurnitureData>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("furnitureName", &FurnitureData::furnitureName);
    t.Field("storageType", &FurnitureData::storageType);
    t.Field("productJumpHeight", &FurnitureData::productJumpHeight);
}
