#pragma once
#include <string>

#include "game/store/GeneralProduct.h"

class CleaningFluidType;

// One orderable cleaning-fluid delivery. Its id is its position in the car wash's order list.
class CleaningFluidOrderData : public GeneralProduct {
    ENGINE_ASSET(CleaningFluidOrderData)
public:
    ::CleaningFluidType* cleaningFluidType = nullptr;
    std::string orderName;    // text key
    std::string description;  // text key with one argument {X}: the amount
    float capacity = 50.f;
    float minDeliveryTime = 60.f;
    float maxDeliveryTime = 120.f;

    static void Reflect(engine::TypeBuilder<CleaningFluidOrderData>& t);

    ::CleaningFluidType* CleaningFluidType() const { return cleaningFluidType; }
    std::string GetName() override;
    std::string GetDescription() const;
    int Capacity() const { return static_cast<int>(capacity); }
    float GetRandomDeliveryTime() const;
};
