#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

class CleaningFluidOrderData;

// The one cleaning-fluid delivery slot: a paid order counts down, then a truck brings it to a
// wash bay. The slot stays taken until the truck has unloaded; every step is saved.
class CleaningFluidOrdersManager : public Singleton<CleaningFluidOrdersManager> {
    ENGINE_COMPONENT(CleaningFluidOrdersManager)
public:
    static constexpr float kSaveEverySeconds = 10.f;

    // In shop order; an order's id is its position here.
    std::vector<::CleaningFluidOrderData*> cleaningFluidOrdersData;
    ::CleaningFluidOrderData* CleaningFluidOrderData = nullptr;
    float RemainTime = 0.f;
    bool TankerOnRoad = false;
    engine::Event<> OnOrderStarted;
    engine::Event<> OnOrderEnded;
    float lastRemainTimeSave = 0.f;

    static void Reflect(engine::TypeBuilder<CleaningFluidOrdersManager>& t);

    const std::vector<::CleaningFluidOrderData*>& CleaningFluidOrdersData() const { return cleaningFluidOrdersData; }
    void StartOrder(::CleaningFluidOrderData* order);
    bool HasActiveOrder() const { return CleaningFluidOrderData && RemainTime > 0.f; }
    void SpeedupCurrentOrder();
    void EndCurrentOrder();
    void RegisterCompletedDelivery();
    void Init();
    void Update() override;

private:
    void Save();
};
