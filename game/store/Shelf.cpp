/*
 * Holds a stack of products of one kind together with its price tag. The first product fixes the
 * kind, the spots and the tag; taking the last one clears the kind and the tag, so another kind
 * can follow. The number of products is also the index of the next spot, so the spot must be asked
 * for before the product is added. Changes in play ask the cupboard to save, while filling the
 * shelf through SpawnInitialProducts does not.
 */
#include "game/store/Shelf.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/save/DataSaver.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Cardbox.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/FurnitureData.h"
#include "game/store/PriceLabel.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/ShelfPlacing.h"
#include "game/store/ShopProduct.h"

ENGINE_REGISTER_COMPONENT(Shelf);

void Shelf::Reflect(engine::TypeBuilder<Shelf>& t) {
    t.Inherit<Interactable>();
    t.Field("ShelfPlacings", &Shelf::ShelfPlacings);
    t.Field("productPricePosition", &Shelf::productPricePosition);
}

void Shelf::Awake() { FindCupboard(); }

void Shelf::FindCupboard() {
    // Searches only while no cupboard is known, so the other methods can call this freely, even
    // before Awake.
    if (!cupboard) cupboard = GetComponentInParent<Cupboard>(true);
}

// The first pass picks the first usable placing as a fallback and the second replaces it with an
// exact match. With no usable placing the spot list stays empty and the shelf has no room.
void Shelf::DetermineSpots(ShelfPlacingType type) {
    productSpots.clear();
    ShelfPlacing* chosen = nullptr;
    for (const auto& placing : ShelfPlacings)
        if (placing) {
            chosen = placing.Get();
            break;
        }
    for (const auto& placing : ShelfPlacings)
        if (placing && placing->PlacingType == type) {
            chosen = placing.Get();
            break;
        }
    if (chosen) productSpots = chosen->spots;
}

engine::Transform* Shelf::GetNextSpot(ProductData* product) {
    // An empty shelf may still have the spots of its previous kind, so they are chosen again for
    // this product.
    if (products.empty() && product) DetermineSpots(product->shelfPlacingType);
    // With 12 spots, 5 products lead to index 5, the sixth spot, and 12 products to null.
    if (products.size() >= productSpots.size()) return nullptr;
    return productSpots[products.size()].Get();
}

bool Shelf::CanPlaceProduct(ShopProduct* product) {
    if (!product || !product->ProductData()) return false;
    FindCupboard();
    FurnitureData* unit = cupboard ? cupboard->furnitureData : nullptr;
    // A shelf without a cupboard or furniture data counts as plain shelf storage.
    StorageType held = unit ? unit->storageType : StorageType::Shelf;
    if (product->ProductData()->storageType != held) return false;
    if (products.empty()) return true;
    return product->ProductData() == currentProductType;
}

void Shelf::AddProduct(ShopProduct* product, bool save) {
    if (!product) return;
    // Has to run before the product is stored, because the empty list is what marks a new kind.
    if (products.empty()) {
        currentProductType = product->ProductData();
        if (currentProductType) DetermineSpots(currentProductType->shelfPlacingType);
        ShowPrice(currentProductType);
    }
    // ShowPrice above may just have made the tag, so this comes after it to cover a new tag as
    // well.
    if (save && priceLabel) priceLabel->SetColliderEnabled(false);
    products.emplace_back(product);
    FindCupboard();
    if (save && cupboard) cupboard->SaveData(false);
}

void Shelf::ShowPrice(ProductData* kind) {
    if (!kind) return;
    Environment* env = Environment::Instance;
    // A tag that already exists is kept and only gets its text refreshed below. Without an
    // Environment no tag can be made.
    if (!priceLabel && env) {
        PriceLabel* tag = env->CreatePrice();
        if (tag) {
            engine::Transform* anchor = productPricePosition ? productPricePosition.Get() : transform();
            tag->transform()->SetParent(anchor, false);
            tag->transform()->SetLocalPosition(glm::vec3(0.f));
            // glm::quat takes w first, so this is no rotation: the tag takes the exact pose of its
            // anchor.
            tag->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            tag->Init(this);
            env->AddPriceLabel(kind, tag);
            priceLabel = tag;
            // A new tag follows the colliders setting that the Environment currently holds for
            // prices.
            if (!env->pricesCollidersOn) tag->SetColliderEnabled(false);
        }
    }
    if (!priceLabel) return;
    if (!priceLabel->gameObject()->activeSelf()) priceLabel->gameObject()->SetActive(true);
    priceLabel->UpdatePrice(kind->MyStorePrice());
}

ShopProduct* Shelf::RemoveLastProduct() {
    // Products destroyed elsewhere (scanned, cleared) leave no hole at the top.
    while (!products.empty() && !products.back()) products.pop_back();
    if (products.empty()) {
        // Every product left was destroyed elsewhere: the shelf is free again, tag and all.
        if (currentProductType || priceLabel) ClearKind();
        return nullptr;
    }
    ShopProduct* last = products.back().Get();
    products.pop_back();
    // Cleared before the save below, so that the cupboard saves the shelf in its final state.
    if (products.empty()) ClearKind();
    FindCupboard();
    if (cupboard) cupboard->SaveData(false);
    return last;
}

void Shelf::ClearKind() {
    if (priceLabel) {
        // The kind is the key the tag was registered under, so the tag must be taken off the list
        // before the kind is reset and the object destroyed.
        if (Environment* env = Environment::Instance; env && currentProductType) env->RemovePriceLabel(currentProductType, priceLabel.Get());
        engine::Destroy(priceLabel->gameObject());
    }
    // Dropped at once so that the next kind gets a new tag, registered under that kind.
    priceLabel.Reset();
    currentProductType = nullptr;
}

void Shelf::SpawnInitialProducts(ProductData* product, int num) {
    if (!product) return;
    DetermineSpots(product->shelfPlacingType);
    // The cast keeps the comparison signed. A count of 15 on 12 spots is cut to 12, and a negative
    // count passes through and spawns nothing.
    if (num > static_cast<int>(productSpots.size())) {
        engine::Log::Warning(fmt::format("Shelf {} has {} spots for product {}; {} saved products cut to fit",
                                         gameObject()->name(), productSpots.size(), product->productId, num));
        num = static_cast<int>(productSpots.size());
    }
    ProductManager* manager = ProductManager::Instance;
    if (!manager) return;
    // Goes by index because AddProduct rebuilds productSpots for the first product, which would
    // invalidate an iterator.
    for (int index = 0; index < num; ++index) {
        engine::Transform* spot = productSpots[static_cast<std::size_t>(index)].Get();
        if (!spot) continue;
        // Made on its spot, as its child: nothing to move.
        ShopProduct* p = manager->SpawnProduct(product, spot);
        if (!p) continue;
        // Passing false keeps loading from writing the save once per product and leaves the tag's
        // collider as ShowPrice set it.
        AddProduct(p, false);
    }
}

float Shelf::GetJumpHeight() {
    FindCupboard();
    return cupboard && cupboard->furnitureData ? cupboard->furnitureData->productJumpHeight : 0.1f;
}

// A kind priced at or above its affordable limit counts as nothing to buy, however full the shelf
// is.
bool Shelf::HasProductsToBuy() { return !products.empty() && currentProductType && currentProductType->HasAvailablePrice(); }

void Shelf::OnInteractionAction(InteractionSystem*) {
    engine::Log::Info(fmt::format("Checking LONG CLICK {}", engine::Time::time));
    // The tap itself moves no product; it only starts the timing for a long click.
    StartLongClickCheck();
}

namespace {
bool HoldsOpenBoxWithProducts(InteractionSystem* hands) {
    // Callers may pass no context, and the shared instance then stands in for it.
    if (!hands) hands = InteractionSystem::Instance.Get();
    if (!hands) return false;
    // The cast gives null for empty hands and for anything that is not a Cardbox, and both end as
    // false below.
    auto* box = dynamic_cast<Cardbox*>(hands->GetGrabbedCardbox());
    return box && box->IsOpened() && box->HasProducts();
}
}  // namespace

ActionData* Shelf::GetDefaultAction(InteractionSystem* sourceContext) {
    // Uses the same test as CanBeInteracted, so the base action is offered just when the shelf can
    // be stocked from the box in hand. Otherwise the action is MOVE, or null when there are no
    // hands to ask.
    if (HoldsOpenBoxWithProducts(sourceContext)) return Interactable::GetDefaultAction(sourceContext);
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    return hands ? hands->GetAction(ActionType::MOVE) : nullptr;
}

bool Shelf::CanBeInteracted(InteractionSystem* sourceContext) { return HoldsOpenBoxWithProducts(sourceContext); }

void Shelf::HandleLongClick() {
    engine::Log::Info(fmt::format("HANDLING LONG CLICK {}", engine::Time::time));
    FindCupboard();
    // A long click is passed on for the whole cupboard, not for this one shelf.
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->HandleLongClicked(cupboard.Get());
}

bool Shelf::ShouldDisplayLongClickInteractionHint() {
    DataSaver* saver = DataSaver::Instance;
    // The hint first shows at step 12; step 11 is still too early, and so is having no save.
    return saver && saver->GetTutorialStep() > 11;
}
