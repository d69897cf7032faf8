#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

class IAPElementGeneral;

// The bank's list: writes the store's prices into its items once the purchase store has started.
class IAPsListView : public engine::Behaviour {
    ENGINE_COMPONENT(IAPsListView)
public:
    static void Reflect(engine::TypeBuilder<IAPsListView>&) {}

    std::vector<engine::Ref<IAPElementGeneral>> elements;

    void Start() override;
    void UpdateState();
};
