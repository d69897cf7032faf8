/*
 * Binds the brand name of a producer to its authored field.
 */
#include "game/store/ProductProducerData.h"

ENGINE_REGISTER_ASSET(ProductProducerData);

void ProductProducerData::Reflect(engine::TypeBuilder<ProductProducerData>& t) {
    t.Field("productProducerName", &ProductProducerData::productProducerName);
}
