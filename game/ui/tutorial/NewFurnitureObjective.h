#pragma once
#include <vector>

#include "game/store/StorageType.h"
#include "game/ui/tutorial/PlayerObjective.h"

class Furniture;

// Done when a newly bought piece of an allowed storage kind is placed.
class NewFurnitureObjective : public PlayerObjective {
    ENGINE_COMPONENT(NewFurnitureObjective)
public:
    static void Reflect(engine::TypeBuilder<NewFurnitureObjective>& t);

    std::vector<StorageType> AlloweFurnitures;

    void SetActive() override;
    void HandleDone() override;
    void OnPlaced(Furniture* piece, bool newOne);
};
