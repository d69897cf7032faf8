/*
 * Keeps a row's widgets together with a copy of the record it was filled from, so the row's own
 * figures do not follow later stock changes.
 */
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/save/WarehouseProductRecord.h"

// One stored product in the warehouse list, with its take-out button.
class WarehouseProductElementUI : public engine::Behaviour {
    ENGINE_COMPONENT(WarehouseProductElementUI)
public:
    static void Reflect(engine::TypeBuilder<WarehouseProductElementUI>& t);

    engine::Ref<engine::UiImage> _productSpriteImage;
    engine::Ref<engine::Text> _productNameText;
    engine::Ref<engine::Text> _productAmountInWarehouseText;
    engine::Ref<engine::Text> _productAmountToTakeText;
    engine::Ref<engine::Text> _productProducer;
    engine::Ref<engine::Text> _storageDisplay;
    engine::Ref<engine::Text> _marketPrice;
    engine::Ref<engine::Text> _takeText;
    // Runs after a successful take-out and may be empty. Whatever it captures has to live as long
    // as this row can be clicked.
    std::function<void()> _actionAfterItemTook;
    int _itemId = 0;
    int _itemCount = 0;
    int _itemAmountToTake = 1;
    WarehouseProductRecord productRecord;

    void InitializeWarehouseProductElement(const WarehouseProductRecord& record, std::function<void()> actionAfterItemTook);
    void OnTakeFromWarehouseClicked();
    void ChangeAmountToTake(bool decreaseAmount);

private:
    // True only after a fill that found its product; until then a click on the take-out button
    // does nothing.
    bool filled_ = false;
};
