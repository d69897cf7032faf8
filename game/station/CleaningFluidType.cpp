/*
 * Keeps a fluid's stock in the save and not in the asset. Reads look up productId in the saved
 * states, and both ways of changing the stock go through StoreAmount, which limits the value and
 * writes it back.
 */
#include "game/station/CleaningFluidType.h"

#include <algorithm>

#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"

ENGINE_REGISTER_ASSET(CleaningFluidType);

void CleaningFluidType::Reflect(engine::TypeBuilder<CleaningFluidType>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("maxCapacity", &CleaningFluidType::maxCapacity);
    t.Field("nameLocalizedString", &CleaningFluidType::nameLocalizedString);
    t.Field("unitLocalizedString", &CleaningFluidType::unitLocalizedString);
    t.Field("MarketPrice", &CleaningFluidType::MarketPrice);
    t.Field("PremiumPriceFactor", &CleaningFluidType::PremiumPriceFactor);
}

std::string CleaningFluidType::LocalizedName() const { return LocalizationManager::GetLocalizedString(nameLocalizedString); }
std::string CleaningFluidType::LocalizedUnit() const { return LocalizationManager::GetLocalizedString(unitLocalizedString); }

float CleaningFluidType::GetAmount() const {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return 0.f;
    const auto states = saver->GetCleaningFluidsStates();
    auto it = states.find(productId);
    // A fluid without a saved entry counts as empty.
    return it == states.end() ? 0.f : it->second;
}

void CleaningFluidType::AddAmount(float amount) { StoreAmount(GetAmount() + amount); }
void CleaningFluidType::DecreaseAmount(float amount) { StoreAmount(GetAmount() - amount); }

void CleaningFluidType::StoreAmount(float amount) {
    // With maxCapacity 100 and 95 in stock, adding 50 stores 100 and the other 45 are lost; taking
    // more than there is stores 0.
    if (DataSaver* saver = DataSaver::Instance) saver->SaveCleaningFluid(productId, std::clamp(amount, 0.f, maxCapacity), true);
}
