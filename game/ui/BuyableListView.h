#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

class IBuyable;
class IUpdatable;

// A scrolled list with one self-updating row per buyable (sections; the station's orders and
// upgrades).
class BuyableListView : public engine::Behaviour {
    ENGINE_COMPONENT(BuyableListView)
public:
    static void Reflect(engine::TypeBuilder<BuyableListView>& t);

    engine::Ref<engine::RectTransform> ProductParent;
    engine::Ref<engine::GameObject> ProductEntryPrefab;
    engine::Ref<engine::RectTransform> ContentCotainer;
    bool ResetScrollY = false;
    // The rows made by the last Init.
    std::vector<IUpdatable*> updatables;

    void Init(const std::vector<IBuyable*>& buyables);
    void UpdateState();

private:
    std::vector<engine::Ref<engine::GameObject>> rows_;
    std::vector<engine::Ref<engine::GameObject>> updatableRows_;  // the object of each updatable
};
