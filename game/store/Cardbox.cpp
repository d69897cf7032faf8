/*
 * Fills a box with products and hands them one by one to shelves. Init spawns products on the
 * box's spots, the info methods choose the hint for the player's situation, and PlaceItem moves
 * the front product to the shelf's next spot. The hints and PlaceItem take the current product
 * from FirstProduct, which first removes destroyed entries, so the front of the list is the
 * product to place next. An empty string from GetCanPlaceInfo means no objection, or no shelf.
 */
#include "game/store/Cardbox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/player/InteractionSystem.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Shelf.h"
#include "game/store/ShopProduct.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(Cardbox);

void Cardbox::Reflect(engine::TypeBuilder<Cardbox>& t) { t.Inherit<CardboxGeneral>(); }

GeneralProduct* Cardbox::GetProductData() { return prod; }

void Cardbox::Init(GeneralProduct* product, int number) {
    prod = dynamic_cast<ProductData*>(product);
    // Emptied before the checks, so an Init that stops early leaves a box without products instead
    // of the old ones.
    products.clear();
    ProductManager* manager = ProductManager::Instance;
    if (!prod || !manager) return;
    // Asking for 12 with 10 spots gives 10; a negative number gives none.
    const int count = std::min(number, static_cast<int>(spots.size()));
    engine::Transform* first = spots.empty() ? nullptr : spots.front().Get();
    for (int i = 0; i < count; ++i) {
        engine::Transform* spot = spots[static_cast<std::size_t>(i)].Get();
        // Skipped spots leave no gap in the list, so it may be shorter than count.
        if (!spot) continue;
        ShopProduct* p = manager->SpawnProduct(prod, spot);
        if (!p) continue;
        if (first) p->transform()->SetRotation(first->rotation());
        products.emplace_back(p);
    }
}

namespace {
ShopProduct* FirstProduct(std::vector<engine::Ref<ShopProduct>>& products) {
    // Products destroyed while packed leave the list.
    products.erase(std::remove_if(products.begin(), products.end(), [](const auto& p) { return !p; }), products.end());
    return products.empty() ? nullptr : products.front().Get();
}
}  // namespace

std::string Cardbox::GetInfo(InteractionSystem*) {
    ShopProduct* first = FirstProduct(products);
    // Emptiness is tested first, so a closed empty box asks to be thrown away, not opened.
    if (!first) return LocalizationManager::GetLocalizedString("HINT_THROW_THE_BOX_TO_TRASH");
    if (closed) return LocalizationManager::GetLocalizedString("HINT_OPEN_THE_BOX");
    return first->ProductData() ? first->ProductData()->GetDestinationLabel() : std::string{};
}

std::vector<ActionData*> Cardbox::GetAvailableActions(InteractionSystem* sourceContext) {
    std::vector<ActionData*> actions = CardboxGeneral::GetAvailableActions(sourceContext);
    if (removed) return actions;
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    if (hands && !closed && HasProducts() && hands->GetCurrentShelf())
        if (ActionData* place = hands->GetAction(ActionType::PLACE)) actions.insert(actions.begin(), place);
    return actions;
}

std::string Cardbox::GetCanPlaceInfo(Shelf* shelf) {
    ShopProduct* first = FirstProduct(products);
    if (!first) return LocalizationManager::GetLocalizedString("HINT_NO_MORE_PRODUCTS");
    if (!shelf) return {};
    const std::string prefix = TutorialManager::WrongColorPrefix;
    // Asked before CanPlaceProduct, so a shelf without a free spot gets its own message, and
    // without the warning sound.
    if (!shelf->GetNextSpot(first->ProductData())) return prefix + LocalizationManager::GetLocalizedString("HINT_NO_MORE_SPACE");
    if (shelf->CanPlaceProduct(first)) return {};
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::WRONG);
    // An empty shelf has no product to differ from, so its refusal is put down to the storage
    // type; otherwise the products must match.
    if (!shelf->HasProducts()) {
        StorageType type = first->ProductData() ? first->ProductData()->storageType : StorageType::Shelf;
        FurnitureManager* fm = FurnitureManager::Instance;
        FurnitureData* furniture = fm ? fm->GetFurnitureByType(type) : nullptr;
        static const char* names[] = {"Shelf", "Fridge", "Freezer", "None", "TiresAndRimsRack"};
        // The fixed names serve when no furniture is found; they are indexed by the numeric type
        // and clamped, so 7 would give the last one.
        std::string storage = furniture ? LocalizationManager::GetLocalizedString(furniture->GetName())
                                        : std::string(names[std::clamp(static_cast<int>(type), 0, 4)]);
        return prefix + LocalizationManager::GetLocalizedString("HINT_CANNOT_PLACE", storage);
    }
    return prefix + LocalizationManager::GetLocalizedString("HINT_MUST_BE_SAME");
}

void Cardbox::PlaceItem(Shelf* shelf) {
    ShopProduct* first = FirstProduct(products);
    if (!shelf || !first) return;
    // Fetched before AddProduct, since a product added to the shelf can change which spot is next.
    engine::Transform* spot = shelf->GetNextSpot(first->ProductData());
    if (!spot) return;
    shelf->AddProduct(first, true);
    constexpr int kInteractableLayer = InteractionSystem::InteractionLayer;
    // The product leaves the hand's drawing layer for the store's, and the hand forgets it: letting
    // go of the box must not change the layers of what now stands on a shelf.
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->ForgetChangedLayers(first->gameObject());
    first->gameObject()->SetLayer(kInteractableLayer);
    for (engine::Renderer* r : first->GetComponentsInChildren<engine::Renderer>(true)) r->gameObject()->SetLayer(kInteractableLayer);
    if (engine::Collider* c = first->Collider()) c->gameObject()->SetLayer(kInteractableLayer);
    // A lower box gives a higher jump: 0.4 above the base height gives (1.2 - 0.4) * 0.5 = 0.4,
    // and from 1.2 upwards this part is 0.
    float h = std::max(0.f, (1.2f - (transform()->position().y - BaseHeight())) * 0.5f) + shelf->GetJumpHeight();
    first->PlaceOnSpot(spot, h, false);
    // The front entry is the placed product, because FirstProduct returned it after its clean-up.
    products.erase(products.begin());
}
