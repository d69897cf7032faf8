/*
 * Supplies the texts and the delivery time of a fuel order from its authored fields, resolving
 * text keys through LocalizationManager at each call.
 */
#include "game/station/FuelOrderData.h"

#include "engine/core/Random.h"
#include "game/core/LocalizationManager.h"
#include "game/station/FuelType.h"
#include "game/store/ProductProducerData.h"

ENGINE_REGISTER_ASSET(FuelOrderData);

void FuelOrderData::Reflect(engine::TypeBuilder<FuelOrderData>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("fuelType", &FuelOrderData::fuelType);
    t.Field("fuelName", &FuelOrderData::fuelName);
    t.Field("capacity", &FuelOrderData::capacity);
    t.Field("producerData", &FuelOrderData::producerData);
    t.Field("minDeliveryTime", &FuelOrderData::minDeliveryTime);
    t.Field("maxDeliveryTime", &FuelOrderData::maxDeliveryTime);
    t.Field("descriptionKey", &FuelOrderData::descriptionKey);
}

std::string FuelOrderData::GetName() { return LocalizationManager::GetLocalizedString(fuelName); }

std::string FuelOrderData::GetProducerName() const { return producerData ? producerData->ProductProducerName() : std::string(); }

// The text gets the amount as its first parameter and the fuel's name as its second; Capacity cuts
// fractions, so 100.9 is passed as 100.
std::string FuelOrderData::GetDescription() const {
    return LocalizationManager::GetLocalizedStringParams(
        descriptionKey, {std::to_string(Capacity()), fuelType ? fuelType->LocalizedName() : std::string()});
}

// Drawn anew at each call, so a caller must keep the result; the default fields give 60 to 120.
float FuelOrderData::GetRandomDeliveryTime() const { return engine::Random::Range(minDeliveryTime, maxDeliveryTime); }
