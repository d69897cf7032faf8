#pragma once
#include "engine/core/GameObject.h"
#include "game/ui/BaseProductEntry.h"

// A gym machine's card in the gym tab of the shop: the machine with its maker, and a lock over it
// until its equipment licence is bought.
class GymMachineEntry : public BaseProductEntry {
    ENGINE_COMPONENT(GymMachineEntry)
public:
    static void Reflect(engine::TypeBuilder<GymMachineEntry>& t);

    engine::Ref<engine::Text> ProductProducer;
    engine::Ref<engine::GameObject> LockedView;
    engine::Ref<engine::Text> LockedInfo;

    void ShowLocked(bool locked) override;
    void UpdateCurrentProductData() override;
};
