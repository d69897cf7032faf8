/*
 * Flattens the shelves of a unit's parts into one list and converts between those live shelves and
 * save records. Saving runs from SaveData through BuildRecord to DataSaver; restoring comes in
 * through AddProducts and SpawnOnShelv, which fill the shelf at a recorded index. Both directions
 * rely on the list having the same order, so reordering ShelvesParts would put saved products on
 * other shelves.
 */
#include "game/store/Cupboard.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/save/DataSaver.h"
#include "game/store/FurnitureData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Shelf.h"
#include "game/store/ShelvesList.h"
#include "game/store/ShopProduct.h"

ENGINE_REGISTER_COMPONENT(Cupboard);

void Cupboard::Reflect(engine::TypeBuilder<Cupboard>& t) {
    t.Inherit<Furniture>();
    t.Field("ShelvesParts", &Cupboard::ShelvesParts);
}

void Cupboard::Awake() { BuildShelves(); }

// Null parts and null shelves take no index: with parts of 2 and 3 shelves, the first shelf of the
// second part gets index 2.
void Cupboard::BuildShelves() {
    allShelves.clear();
    for (const auto& part : ShelvesParts)
        if (part)
            for (const auto& shelf : part->Shelves)
                if (shelf) allShelves.push_back(shelf);
}

const std::vector<engine::Ref<Shelf>>& Cupboard::Shelves() {
    // Covers calls that arrive before Awake has built the list.
    if (allShelves.empty()) BuildShelves();
    return allShelves;
}

void Cupboard::AddProducts(int productId, int num, int shelfIndex) {
    Shelves();
    ProductManager* manager = ProductManager::Instance;
    ProductData* product = manager ? manager->GetProductData(productId) : nullptr;
    if (!product) return;
    SpawnOnShelv(product, shelfIndex, num);
}

void Cupboard::SpawnOnShelv(ProductData* product, int shelfIndex, int num) {
    const auto& shelves = Shelves();
    if (shelfIndex < 0 || shelfIndex >= static_cast<int>(shelves.size()) || !shelves[static_cast<std::size_t>(shelfIndex)]) {
        engine::Log::Warning(fmt::format("Shelf unit {} has no shelf {}; its saved products are skipped", furnitureId, shelfIndex));
        return;
    }
    shelves[static_cast<std::size_t>(shelfIndex)]->SpawnInitialProducts(product, num);
}

std::vector<ProductData*> Cupboard::GetAvailableProducts() const {
    std::vector<ProductData*> kinds;
    for (const auto& part : ShelvesParts)
        if (part)
            for (ProductData* p : part->GetAvailableProducts()) kinds.push_back(p);
    return kinds;
}

StorageType Cupboard::GetStoredType() const { return furnitureData ? furnitureData->storageType : StorageType::Shelf; }

ShelfRecord Cupboard::BuildRecord() {
    ShelfRecord record;
    record.FurnitureIndex = furnitureId;
    record.FurnitureTypeId = furnitureData ? furnitureData->productId : 0;
    record.FurniturePosition = SavedPosition();
    record.FurnitureRotation = SavedEulerAngles();
    const auto& shelves = Shelves();
    // The index counts skipped shelves too, so if only the third shelf holds products, its entry
    // carries 2.
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        Shelf* shelf = shelves[i].Get();
        if (!shelf || !shelf->HasProducts()) continue;
        ShopProduct* first = nullptr;
        for (const auto& p : shelf->products)
            if (p) {
                first = p.Get();
                break;
            }
        // The first live product decides the kind for the whole shelf; currentProductType steps in
        // when there is no such product or it has no data.
        ProductData* kind = first && first->ProductData() ? first->ProductData() : shelf->currentProductType;
        if (!kind) continue;
        record.Products.push_back({kind->productId, shelf->ProductsCount(), static_cast<int>(i)});
    }
    return record;
}

void Cupboard::SaveData(bool force) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    // The id that comes back replaces furnitureId, so later records of this unit are saved under
    // it.
    furnitureId = saver->SaveShelf(BuildRecord(), force);
}
