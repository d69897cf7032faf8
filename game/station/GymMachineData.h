#pragma once
#include <string>
#include <vector>

#include "game/store/FurnitureData.h"

class GymMachineTypeData;
class GymMachineTrainingTypeData;
class LicenseData;
class ProductProducerData;

// A gym machine as the shop sells it: its kind, the exercises done on it, and the price of one
// use, which the player sets in the price editor.
class GymMachineData : public FurnitureData {
    ENGINE_ASSET(GymMachineData)
public:
    static constexpr float MaxPriceFactor = 1.5f;

    GymMachineTypeData* gymMachineType = nullptr;
    std::vector<GymMachineTrainingTypeData*> trainingTypesData;
    float usePrice = 2.f;
    ProductProducerData* producerData = nullptr;
    float marketUsePrice = 2.99f;
    float premiumPriceFactor = 1.01f;
    float extraPremiumPriceChangePriceMultiplier = 1.f;
    // Set by the gym machine manager when it lists the licences' machines.
    LicenseData* License = nullptr;

    static void Reflect(engine::TypeBuilder<GymMachineData>& t);

    // The player's use price, or the catalogue's when none is saved.
    float MyStorePrice();
    void MyStorePrice(float price);
    bool IsUnlocked() override;
    std::string GetProducerName() const;

    GymMachineTypeData* GymMachineType() const { return gymMachineType; }
    const std::vector<GymMachineTrainingTypeData*>& TrainingTypesData() const { return trainingTypesData; }
    float UsePrice() const { return usePrice; }
    float MarketUsePrice() const { return marketUsePrice; }
    float PremiumPriceFactor() const { return premiumPriceFactor; }
    float ExtraPremiumPriceChangePriceMultiplier() const { return extraPremiumPriceChangePriceMultiplier; }
};
