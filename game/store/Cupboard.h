#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/save/ShelfRecord.h"
#include "game/store/Furniture.h"
#include "game/store/StorageType.h"

class Shelf;
class ShelvesList;
class ProductData;

// A shelf unit (shelf, fridge, freezer, rack): one or more shelf parts of shelves. It saves its
// pose and, per shelf that holds products, what stands there.
class Cupboard : public Furniture {
    ENGINE_COMPONENT(Cupboard)
public:
    std::vector<engine::Ref<Shelf>> allShelves;  // part by part; the position is the saved shelf index
    std::vector<engine::Ref<ShelvesList>> ShelvesParts;

    static void Reflect(engine::TypeBuilder<Cupboard>& t);
    void Awake() override;

    const std::vector<engine::Ref<Shelf>>& Shelves();
    // Respawns saved products on one shelf; unknown products and shelves are skipped.
    void AddProducts(int productId, int num, int shelfIndex);
    void SpawnOnShelv(ProductData* product, int shelfIndex, int num);
    std::vector<ProductData*> GetAvailableProducts() const;
    StorageType GetStoredType() const;
    float GetCupboardWeight() const { return 1.0f; }
    void NotifyChanged(bool forceSave) { SaveData(forceSave); }
    // The unit's record: pose and, per shelf holding products, first product id, count, index.
    ShelfRecord BuildRecord();
    void SaveData(bool force) override;

private:
    void BuildShelves();
};
