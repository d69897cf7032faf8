#pragma once
#include <string>

#include "game/ui/BaseUIScreen.h"

class ProductData;
class WashingData;
class GymMachineData;
class FuelType;

// Not built yet: the price editor. Stands in as an empty view that remembers what it was opened for.
class EditPriceScreen : public BaseUIScreen {
    ENGINE_COMPONENT(EditPriceScreen)
public:
    static void Reflect(engine::TypeBuilder<EditPriceScreen>& t);
    void Awake() override;
    void Init(ProductData* item);
    void Init(WashingData* item);
    void Init(GymMachineData* item);
    void Init(FuelType* item);
    std::string openedFor;
};
