/*
 * Data asset for one cleaning-fluid delivery: its fields are registered on top of the inherited
 * product fields, and its name and description are looked up anew on each call, so they follow the
 * chosen language.
 */
#include "game/station/CleaningFluidOrderData.h"

#include "engine/core/Random.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "game/core/LocalizationManager.h"
#include "game/station/CleaningFluidType.h"

ENGINE_REGISTER_ASSET(CleaningFluidOrderData);

void CleaningFluidOrderData::Reflect(engine::TypeBuilder<CleaningFluidOrderData>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("cleaningFluidType", &CleaningFluidOrderData::cleaningFluidType);
    t.Field("orderName", &CleaningFluidOrderData::orderName);
    t.Field("description", &CleaningFluidOrderData::description);
    t.Field("capacity", &CleaningFluidOrderData::capacity);
    t.Field("minDeliveryTime", &CleaningFluidOrderData::minDeliveryTime);
    t.Field("maxDeliveryTime", &CleaningFluidOrderData::maxDeliveryTime);
}

std::string CleaningFluidOrderData::GetName() { return LocalizationManager::GetLocalizedString(orderName); }

// The capacity is formatted for the current culture and passed along as the argument for the
// localized text.
std::string CleaningFluidOrderData::GetDescription() const {
    return LocalizationManager::GetLocalizedString(description, engine::NumberFormat::General(capacity, engine::Culture::Current()));
}

// Each call draws again, so a caller that needs one fixed delivery time must keep the result.
float CleaningFluidOrderData::GetRandomDeliveryTime() const { return engine::Random::Range(minDeliveryTime, maxDeliveryTime); }
