/*
 * Lists the stored products, building the rows anew each time the screen is shown and after each
 * take-out. ShowWarehouseProducts clears the old rows, reads the records, sizes the content and
 * makes a row per record. Each row gets a callback to that same method, so a successful take-out
 * brings the whole list up to date.
 */
#include "game/ui/WarehouseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/SoundEngine.h"
#include "game/core/Utils.h"
#include "game/core/save/DataSaver.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ShopText.h"
#include "game/ui/WarehouseProductElementUI.h"

ENGINE_REGISTER_COMPONENT(WarehouseScreen);

void WarehouseScreen::Reflect(engine::TypeBuilder<WarehouseScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("_warehouseProductElementPrefab", &WarehouseScreen::_warehouseProductElementPrefab);
    t.Field("ContentToScaleOnIpad", &WarehouseScreen::ContentToScaleOnIpad);
    t.Field("_warehouseProductContentParent", &WarehouseScreen::_warehouseProductContentParent);
    t.Field("_emptyWarehouseInfoObject", &WarehouseScreen::_emptyWarehouseInfoObject);
    t.Method("Close", &WarehouseScreen::Close);
}

void WarehouseScreen::Update() {
    // The visibility check keeps Escape from closing this screen while it is hidden.
    if (view && view->IsVisible() && engine::Input::GetKeyDown(engine::Key::Escape)) Close();
}

void WarehouseScreen::Show() {
    BaseUIScreen::Show();
    ShowWarehouseProducts();
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(UIClipType::SHOW_SHOP);
}

void WarehouseScreen::ShowWarehouseProducts() {
    if (_warehouseProductContentParent) Utils::CleanChildrens(_warehouseProductContentParent.Get());
    std::vector<WarehouseProductRecord> records;
    // Without a save object the list stays empty and the screen shows the empty-warehouse notice.
    if (DataSaver* saver = DataSaver::Instance) records = saver->GetWarehouseProducts();
    if (_warehouseProductContentParent)
        ShopText::FitListHeight(_warehouseProductContentParent->gameObject()->GetComponent<engine::RectTransform>(),
                                _warehouseProductElementPrefab.Get(), _warehouseProductContentParent.Get(),
                                static_cast<int>(records.size()));
    if (_warehouseProductElementPrefab && _warehouseProductContentParent)
        for (const WarehouseProductRecord& record : records) {
            engine::GameObject* go = engine::Instantiate(_warehouseProductElementPrefab.Get(), _warehouseProductContentParent.Get());
            // The callback holds a plain pointer to this screen, so the screen has to outlive its
            // rows.
            if (auto* element = go->GetComponent<WarehouseProductElementUI>())
                element->InitializeWarehouseProductElement(record, [this] { ShowWarehouseProducts(); });
        }
    // Set on each rebuild in both directions, so the notice appears as soon as the last box of the
    // last product is taken out.
    if (_emptyWarehouseInfoObject) _emptyWarehouseInfoObject->SetActive(records.empty());
}

void WarehouseScreen::Close() { Hide(); }
