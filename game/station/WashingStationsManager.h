#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}
class CleaningFluidType;
class WashingData;
class WashingStation;

// The car wash's bays and its cleaning-fluid stock.
class WashingStationsManager : public Singleton<WashingStationsManager> {
    ENGINE_COMPONENT(WashingStationsManager)
public:
    static inline engine::Event<CleaningFluidType*> CleaningFluidAmountChanged;
    static inline engine::Event<> WashingStationEndFilling;

    engine::Ref<engine::Transform> washingStationsContainer;
    // An entry's position is its fluid's id.
    std::vector<CleaningFluidType*> cleaningFluidTypes;
    ::WashingData* WashingData = nullptr;  // the one car-wash price
    std::vector<engine::Ref<WashingStation>> washingStations;

    static void Reflect(engine::TypeBuilder<WashingStationsManager>& t);

    void Awake() override;
    // Checks the wash price's id against the catalogue, then starts every bay.
    void Init();
    const std::vector<CleaningFluidType*>& CleaningFluidTypes() const { return cleaningFluidTypes; }
    // Any bay, drawn at random, active or not, free or not.
    WashingStation* GetWashingStation() const;
    // The bay a fluid truck drives to: drawn among the bays in use, or among all when none is.
    WashingStation* GetWashingStationForDelivery() const;
    float GetCleaningFluidAmount(int productId) const;
    void IncreaseCleaningFluidAmount(int productId, float amount);
    void DecreaseCleaningFluidAmount(int productId, float amount);

private:
    CleaningFluidType* FindFluid(int productId) const;
};
