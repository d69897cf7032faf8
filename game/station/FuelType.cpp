/*
 * Reads and writes a fuel's sell price through the save, keyed by productId, and looks its texts
 * up again on each call. SetMyStorePrice writes to the save first and raises MarketPriceChanged
 * after, so a listener that calls MyStorePrice reads the new value.
 */
#include "game/station/FuelType.h"

#include "engine/core/Log.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"

ENGINE_REGISTER_ASSET(FuelType);

void FuelType::Reflect(engine::TypeBuilder<FuelType>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("nameLocalizedString", &FuelType::nameLocalizedString);
    t.Field("unitLocalizedString", &FuelType::unitLocalizedString);
    t.Field("MarketPrice", &FuelType::MarketPrice);
    t.Field("PremiumPriceFactor", &FuelType::PremiumPriceFactor);
}

std::string FuelType::LocalizedName() const { return LocalizationManager::GetLocalizedString(nameLocalizedString); }
std::string FuelType::LocalizedUnit() const { return LocalizationManager::GetLocalizedString(unitLocalizedString); }

float FuelType::MyStorePrice() const {
    DataSaver* saver = DataSaver::Instance;
    const float stored = saver ? saver->GetFuelTypePrice(productId) : 0.f;
    // Zero stands for "no price set", so a stored price of 0 falls back to unitPrice, as does a
    // missing saver.
    if (stored == 0.f) {
        engine::Log::Info("return default fuel price");
        return unitPrice;
    }
    return stored;
}

void FuelType::SetMyStorePrice(float price) {
    if (DataSaver* saver = DataSaver::Instance) saver->SetFuelTypePrice(productId, price);
    MarketPriceChanged.Invoke(this);
}
