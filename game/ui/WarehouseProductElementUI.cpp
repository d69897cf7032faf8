/*
 * Fills one warehouse row from a stock record and moves a box of that product from the stock into
 * the store. InitializeWarehouseProductElement has to find the product before the take-out button
 * does anything. A click then looks up the product and its stock afresh, makes the box, lowers the
 * stock, saves the boxes and finally runs the callback, in that order.
 */
#include "game/ui/WarehouseProductElementUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Environment.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(WarehouseProductElementUI);

void WarehouseProductElementUI::Reflect(engine::TypeBuilder<WarehouseProductElementUI>& t) {
    t.Field("_productSpriteImage", &WarehouseProductElementUI::_productSpriteImage);
    t.Field("_productNameText", &WarehouseProductElementUI::_productNameText);
    t.Field("_productAmountInWarehouseText", &WarehouseProductElementUI::_productAmountInWarehouseText);
    t.Field("_productAmountToTakeText", &WarehouseProductElementUI::_productAmountToTakeText);
    t.Field("_productProducer", &WarehouseProductElementUI::_productProducer);
    t.Field("_storageDisplay", &WarehouseProductElementUI::_storageDisplay);
    t.Field("_marketPrice", &WarehouseProductElementUI::_marketPrice);
    t.Field("_takeText", &WarehouseProductElementUI::_takeText);
    t.Method("OnTakeFromWarehouseClicked", &WarehouseProductElementUI::OnTakeFromWarehouseClicked);
    t.Method("ChangeAmountToTake", &WarehouseProductElementUI::ChangeAmountToTake);
}

namespace {
ProductData* Lookup(int id) {
    ProductManager* pm = ProductManager::Instance;
    return pm ? pm->GetProductData(id) : nullptr;
}
}  // namespace

void WarehouseProductElementUI::InitializeWarehouseProductElement(const WarehouseProductRecord& record,
                                                                  std::function<void()> actionAfterItemTook) {
    productRecord = record;
    // Reset first, so that a row filled again with an unknown product cannot act on the item id
    // left from its earlier fill.
    filled_ = false;
    ProductData* product = Lookup(record.ProductId);
    if (!product) {
        engine::Log::Error(fmt::format("null for itemId: {}", record.ProductId));
        return;
    }
    _itemId = record.ProductId;
    _itemCount = record.ProductCount;
    _actionAfterItemTook = std::move(actionAfterItemTook);
    _itemAmountToTake = 1;
    filled_ = true;
    if (_productSpriteImage)
        if (engine::Sprite* picture = product->ProductSprite()) _productSpriteImage->sprite = picture;
    if (_productNameText) _productNameText->SetText(LocalizationManager::GetLocalizedString(product->GetName()));
    if (_productProducer) _productProducer->SetText(product->ProductProducerName());
    if (_storageDisplay) _storageDisplay->SetText(product->StorageTypeName());
    if (_marketPrice) _marketPrice->SetText(ShopText::Dollars2(product->marketPrice));
    if (_productAmountInWarehouseText) _productAmountInWarehouseText->SetText(std::to_string(record.ProductCount));
    // The button names what one click takes: with 30 in stock and boxes of 12 it ends in "x12",
    // and with 6 left in "x6".
    if (_takeText)
        _takeText->SetText(fmt::format("{} x{}", LocalizationManager::GetLocalizedString("UI_TAKE_OUT"),
                                       std::min(record.ProductCount, product->boxNumber)));
}

void WarehouseProductElementUI::OnTakeFromWarehouseClicked() {
    // An element whose product left the catalogue has nothing to take out.
    ProductData* product = filled_ ? Lookup(_itemId) : nullptr;
    DataSaver* saver = DataSaver::Instance;
    Environment* env = Environment::Instance;
    if (!product || !saver || !env) return;
    // Read from the save data and not from _itemCount, which is as old as the last fill. It stays
    // 0 when the product has no record, and the check below then ends the click.
    int stock = 0;
    for (const WarehouseProductRecord& r : saver->GetWarehouseProducts())
        if (r.ProductId == _itemId) stock = r.ProductCount;
    // The last box may be part-filled: a stock of 30 with boxes of 12 goes out as 12, 12 and 6.
    const int amount = std::min(stock, product->boxNumber);
    // A box size of 0 would hand out empty boxes for ever without lowering the stock.
    if (amount <= 0) {
        engine::Log::Error(fmt::format("Nothing to take out of the warehouse for item {}", _itemId));
        return;
    }
    // Without a box the units stay in stock: they would be lost otherwise.
    if (!env->SpawnCardbox(product->CardboxPrefab(), product, amount)) {
        engine::Log::Error(fmt::format("No box could be made for item {}; the stock stays", _itemId));
        return;
    }
    // Lowered by the same amount the box was made with, so that the units in stock and in boxes
    // add up to the same total.
    saver->RemoveWarehouseProduct(_itemId, amount);
    // The stock is lowered in the save model; the new box is saved with it, so a write before the
    // next box save cannot keep the lower stock without the box.
    env->SaveCardboxes(false);
    // Comes last because the warehouse screen's callback rebuilds the list this row belongs to.
    if (_actionAfterItemTook) _actionAfterItemTook();
}

// Moves by one and ignores a step out of range: with a count of 3 the amount stays between 1 and
// 3.
void WarehouseProductElementUI::ChangeAmountToTake(bool decreaseAmount) {
    if (decreaseAmount) {
        if (_itemAmountToTake - 1 > 0) --_itemAmountToTake;
    } else if (_itemAmountToTake + 1 <= _itemCount) {
        ++_itemAmountToTake;
    }
}
