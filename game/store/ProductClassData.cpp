/*
 * Binds the name of a product kind to its authored field.
 */
#include "game/store/ProductClassData.h"

ENGINE_REGISTER_ASSET(ProductClassData);

void ProductClassData::Reflect(engine::TypeBuilder<ProductClassData>& t) {
    t.Field("productClassName", &ProductClassData::productClassName);
}
