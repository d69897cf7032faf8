/*
 * Ties the reward enumerators to their text names twice, in the engine's enum registry and in a
 * switch for code that needs the string. The lists are independent, so a new enumerator has to be
 * added to both.
 */
#include "game/core/RewardedType.h"

#include "engine/scene/EnumRegistry.h"

ENGINE_REGISTER_ENUM(RewardedType, {{"SPEED_UP_DEILIVERY", RewardedType::SPEED_UP_DEILIVERY},
                                    {"ADDITIONAL_DOLLARS_10", RewardedType::ADDITIONAL_DOLLARS_10},
                                    {"ADDITIONAL_PREMIUM_10", RewardedType::ADDITIONAL_PREMIUM_10},
                                    {"SPEED_UP_FUEL_DELIVERY", RewardedType::SPEED_UP_FUEL_DELIVERY},
                                    {"SPEED_UP_CLEANING_FLUID_DELIVERY", RewardedType::SPEED_UP_CLEANING_FLUID_DELIVERY}});

const char* RewardedTypeName(RewardedType type) {
    switch (type) {
        case RewardedType::SPEED_UP_DEILIVERY: return "SPEED_UP_DEILIVERY";
        case RewardedType::ADDITIONAL_DOLLARS_10: return "ADDITIONAL_DOLLARS_10";
        case RewardedType::ADDITIONAL_PREMIUM_10: return "ADDITIONAL_PREMIUM_10";
        case RewardedType::SPEED_UP_FUEL_DELIVERY: return "SPEED_UP_FUEL_DELIVERY";
        case RewardedType::SPEED_UP_CLEANING_FLUID_DELIVERY: return "SPEED_UP_CLEANING_FLUID_DELIVERY";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it gets the name of
    // value 0 instead of a null pointer.
    return "SPEED_UP_DEILIVERY";
}
