#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseUIScreen.h"

class WarehouseProductElementUI;

// The back-storage stock list: one element per stored product, each taking one box out to the
// delivery spot; the list is rebuilt after every take.
class WarehouseScreen : public BaseUIScreen {
    ENGINE_COMPONENT(WarehouseScreen)
public:
    static void Reflect(engine::TypeBuilder<WarehouseScreen>& t);

    engine::Ref<engine::GameObject> _warehouseProductElementPrefab;
    engine::Ref<engine::RectTransform> ContentToScaleOnIpad;
    engine::Ref<engine::Transform> _warehouseProductContentParent;
    engine::Ref<engine::GameObject> _emptyWarehouseInfoObject;

    void Update() override;
    void Show() override;
    void ShowWarehouseProducts();
    void Close();
};
