#pragma once
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

class FuelOrderData;
class FuelSupplyLicenseData;
class FuelType;

// The fuel suppliers' licences and what they make orderable: an index of every fuel order by id
// and the list of fuel types some licence can bring. Buying a licence opens its fuels' cisterns
// and their first pump level.
class FuelSupplyManager : public Singleton<FuelSupplyManager> {
    ENGINE_COMPONENT(FuelSupplyManager)
public:
    static inline engine::Event<> LicenseUnlocked;
    static inline engine::Event<FuelType*> NewCisternUnlocked;

    std::vector<FuelSupplyLicenseData*> LicensedFuelSupplies;  // shop order; the first is the starter
    std::map<int, FuelOrderData*> FuelSuppliesMap;
    std::vector<FuelType*> FuelTypes;

    static void Reflect(engine::TypeBuilder<FuelSupplyManager>& t);

    void Awake() override;
    // Rebuilds the order index and the fuel list from LicensedFuelSupplies.
    void BuildSupplyIndex();
    void UnlockLicense(FuelSupplyLicenseData* license);
    // Every licence's orders, licence by licence; links each order to the licence walked.
    std::vector<FuelOrderData*> LoadAllOrderProducts();
    std::vector<FuelOrderData*> GetAllFuelOrderDatas() { return LoadAllOrderProducts(); }
    // The first licence of the shop list that lists the order, or null.
    FuelSupplyLicenseData* FindFirstLicenseOf(const FuelOrderData* order) const;
};
