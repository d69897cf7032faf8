#pragma once

// What a rewarded video pays.
enum class RewardedType {
    SPEED_UP_DEILIVERY = 0,
    ADDITIONAL_DOLLARS_10 = 1,
    ADDITIONAL_PREMIUM_10 = 2,
    SPEED_UP_FUEL_DELIVERY = 3,
    SPEED_UP_CLEANING_FLUID_DELIVERY = 4,
};

// The enumerator's name, as adverts and reports write it.
const char* RewardedTypeName(RewardedType type);
