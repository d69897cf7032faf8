/*
 * Gives a gym machine's catalogue entry its use price and its unlock state. The player's price
 * lives in the save under productId, not in the asset, so usePrice stays intact as the fallback.
 */
#include "game/station/GymMachineData.h"

#include <cmath>

#include "game/core/save/DataSaver.h"
#include "game/station/GymMachineTrainingTypeData.h"
#include "game/station/GymMachineTypeData.h"
#include "game/store/LicenseData.h"
#include "game/store/ProductProducerData.h"

ENGINE_REGISTER_ASSET(GymMachineData);

void GymMachineData::Reflect(engine::TypeBuilder<GymMachineData>& t) {
    t.Inherit<FurnitureData>();
    t.Field("gymMachineType", &GymMachineData::gymMachineType);
    t.Field("trainingTypesData", &GymMachineData::trainingTypesData);
    t.Field("usePrice", &GymMachineData::usePrice);
    t.Field("producerData", &GymMachineData::producerData);
    t.Field("marketUsePrice", &GymMachineData::marketUsePrice);
    t.Field("premiumPriceFactor", &GymMachineData::premiumPriceFactor);
    t.Field("extraPremiumPriceChangePriceMultiplier", &GymMachineData::extraPremiumPriceChangePriceMultiplier);
}

float GymMachineData::MyStorePrice() {
    DataSaver* saver = DataSaver::Instance;
    // Without a saver the price reads as 0 and falls through to usePrice: 0 gives the default 2,
    // while a saved 3.5 is returned as it is.
    float saved = saver ? saver->GetGymMachineUsePrice(productId) : 0.f;
    // A saved text that reads as no number or a price of 0 or below sets no price.
    if (!std::isfinite(saved) || saved <= 0.f) return usePrice;
    return saved;
}

void GymMachineData::MyStorePrice(float price) {
    if (DataSaver* saver = DataSaver::Instance) saver->SetGymMachineUsePrice(productId, price);
}

// A licence, once assigned, decides alone; the base rule applies only to machines without one.
bool GymMachineData::IsUnlocked() { return License ? License->IsUnlocked() : FurnitureData::IsUnlocked(); }

std::string GymMachineData::GetProducerName() const { return producerData ? producerData->ProductProducerName() : std::string(); }
