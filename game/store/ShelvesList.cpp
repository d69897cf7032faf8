/*
 * Answers stock questions for a group of shelves and hands out products from them. The queries
 * skip null shelves and change nothing; GetRandomProductToBuy takes a product off its shelf, so
 * two calls in a row can see different stock.
 */
#include "game/store/ShelvesList.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/store/Shelf.h"

ENGINE_REGISTER_COMPONENT(ShelvesList);

void ShelvesList::Reflect(engine::TypeBuilder<ShelvesList>& t) {
    t.Field("Shelves", &ShelvesList::Shelves);
    t.Field("ClientPosition", &ShelvesList::ClientPosition);
}

bool ShelvesList::HasProducts() const {
    return std::any_of(Shelves.begin(), Shelves.end(), [](const auto& s) { return s && s->HasProducts(); });
}

bool ShelvesList::HasProductsToBuy() const {
    return std::any_of(Shelves.begin(), Shelves.end(), [](const auto& s) { return s && s->HasProductsToBuy(); });
}

// Looks at stock of any kind, including kinds HasProductsToBuy rejects; null when every shelf is
// empty.
ProductData* ShelvesList::GetFirstProductData() const {
    for (const auto& s : Shelves)
        if (s && s->HasProducts()) return s->currentProductType;
    return nullptr;
}

std::vector<ProductData*> ShelvesList::GetAvailableProducts() const {
    std::vector<ProductData*> kinds;
    for (const auto& s : Shelves) {
        if (!s || !s->HasProductsToBuy()) continue;
        if (std::find(kinds.begin(), kinds.end(), s->currentProductType) == kinds.end()) kinds.push_back(s->currentProductType);
    }
    return kinds;
}

ShopProduct* ShelvesList::GetRandomProductToBuy() {
    std::vector<Shelf*> offering;
    for (const auto& s : Shelves)
        if (s && s->HasProductsToBuy()) offering.push_back(s.Get());
    if (offering.empty()) return nullptr;
    // The upper bound is exclusive: three offering shelves give 0 to 2. Shelves weigh the same
    // however full they are.
    Shelf* pick = offering[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(offering.size())))];
    return pick->RemoveLastProduct();
}
