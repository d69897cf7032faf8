#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

namespace engine {
class SplinePath;
}

// One wash bay: the paths of the cars (and the cleaning-fluid truck) in and out, and whether a
// car is bound for it. What happens to a car at the bay is the car wash's.
class WashingStation : public Interactable {
    ENGINE_COMPONENT(WashingStation)
public:
    engine::Ref<engine::SplinePath> InSpline;
    engine::Ref<engine::SplinePath> OutSpline;
    bool isOccupied = false;
    std::function<void()> OnPlayerInteraction;

    static void Reflect(engine::TypeBuilder<WashingStation>& t);

    // Active, free, and with cleaning fluid 0 in stock.
    bool IsAvailable() const;
    bool IsActive() const;
    void SetIncomingClientCar() { isOccupied = true; }
    void Release() { isOccupied = false; }
    void Init();
    void OnInteractionAction(InteractionSystem* sourceContext) override;
};
