#pragma once
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

class FuelOrderData;

// The one fuel delivery slot: a paid order counts down, then a truck brings it to the fuel's
// cistern. The slot stays taken until the truck has unloaded; every step is saved.
class FuelOrdersManager : public Singleton<FuelOrdersManager> {
    ENGINE_COMPONENT(FuelOrdersManager)
public:
    // How far the countdown may run from the saved time before it is saved again.
    static constexpr float kSaveEverySeconds = 10.f;

    ::FuelOrderData* FuelOrderData = nullptr;
    float RemainTime = 0.f;
    bool TankerOnRoad = false;
    engine::Event<> OnOrderStarted;
    engine::Event<> OnOrderEnded;
    float lastRemainTimeSave = 0.f;

    void StartFuelOrder(::FuelOrderData* order);
    bool HasActiveOrder() const { return FuelOrderData && RemainTime > 0.f; }
    void SpeedupCurrentOrder();
    void EndCurrentOrder();
    void RegisterCompletedDelivery();
    void Init();
    void Update() override;

private:
    void Save();
};
