#pragma once
#include <string>

#include "game/store/GeneralProduct.h"

class FuelType;
class LicenseData;
class ProductProducerData;

// One orderable fuel delivery of a supplier: what it brings, how much, and how long it takes.
// productId keys the supply index and the saved pending delivery; unitPrice is its price.
class FuelOrderData : public GeneralProduct {
    ENGINE_ASSET(FuelOrderData)
public:
    ::FuelType* fuelType = nullptr;
    std::string fuelName;  // text key of the order's display name
    float capacity = 100.f;
    ProductProducerData* producerData = nullptr;
    float minDeliveryTime = 60.f;
    float maxDeliveryTime = 120.f;
    std::string descriptionKey;
    ::LicenseData* license = nullptr;  // not authored: the licence that lists the order

    static void Reflect(engine::TypeBuilder<FuelOrderData>& t);

    ::FuelType* FuelType() const { return fuelType; }
    ::LicenseData* License() const { return license; }
    void SetLicense(::LicenseData* l) { license = l; }
    std::string GetName() override;
    std::string GetProducerName() const;
    std::string GetDescription() const;
    // The amount delivered, in whole units.
    int Capacity() const { return static_cast<int>(capacity); }
    float GetRandomDeliveryTime() const;
};
