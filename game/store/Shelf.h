#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"
#include "game/store/ShelfPlacingType.h"

class ShelfPlacing;
class ShopProduct;
class ProductData;
class PriceLabel;
class Cupboard;

// One shelf of a shelf unit: holds products of one kind at a time on the spots of the layout the
// kind asks for, and shows one price tag while it holds anything.
class Shelf : public Interactable {
    ENGINE_COMPONENT(Shelf)
public:
    std::vector<engine::Ref<engine::Transform>> productSpots;  // the layout in use
    std::vector<engine::Ref<ShelfPlacing>> ShelfPlacings;       // the first is the fallback
    engine::Ref<engine::Transform> productPricePosition;
    std::vector<engine::Ref<ShopProduct>> products;  // product i stands on spot i
    ProductData* currentProductType = nullptr;
    engine::Ref<PriceLabel> priceLabel;
    engine::Ref<::Cupboard> cupboard;

    static void Reflect(engine::TypeBuilder<Shelf>& t);
    void Awake() override;

    void DetermineSpots(ShelfPlacingType type);
    engine::Transform* GetNextSpot(ProductData* product);
    bool CanPlaceProduct(ShopProduct* product);
    void AddProduct(ShopProduct* product, bool save);
    // The most recently added product, taken off the shelf; null when the shelf is empty.
    ShopProduct* RemoveLastProduct();
    // Respawns saved products; the count is cut to the layout's spots.
    void SpawnInitialProducts(ProductData* product, int num);
    float GetJumpHeight();
    bool HasProducts() const { return !products.empty(); }
    bool HasProductsToBuy();
    int ProductsCount() const { return static_cast<int>(products.size()); }
    ProductData* CurrentProductData() const { return currentProductType; }
    ProductData* CurrentProductType() const { return currentProductType; }

    // Interactable
    void OnInteractionAction(InteractionSystem* sourceContext) override;
    ActionData* GetDefaultAction(InteractionSystem* sourceContext) override;
    bool SupportsLongClick() override { return true; }
    bool CanBeInteracted(InteractionSystem* sourceContext) override;
    void HandleLongClick() override;
    bool ShouldDisplayLongClickInteractionHint() override;
    Shelf* AsShelf() override { return this; }

private:
    void ShowPrice(ProductData* kind);
    // The shelf holds nothing any more: no kind, no tag.
    void ClearKind();
    void FindCupboard();
};
