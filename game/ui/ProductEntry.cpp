/*
 * Fills the card's extra texts on top of what the base class writes, and switches the lock cover.
 * Unlocking goes back through UpdateCurrentProductData, so the card has current texts when the
 * cover comes off.
 */
#include "game/ui/ProductEntry.h"

#include "engine/core/GameObject.h"
#include "game/store/LicenseData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(ProductEntry);

void ProductEntry::Reflect(engine::TypeBuilder<ProductEntry>& t) {
    t.Inherit<BaseProductEntry>();
    t.Field("ProductProducer", &ProductEntry::ProductProducer);
    t.Field("Display", &ProductEntry::Display);
    t.Field("BoxAmount", &ProductEntry::BoxAmount);
    t.Field("LockedView", &ProductEntry::LockedView);
    t.Field("LockedInfo", &ProductEntry::LockedInfo);
}

void ProductEntry::UpdateCurrentProductData() {
    BaseProductEntry::UpdateCurrentProductData();
    if (!currentProduct) return;
    // The cast gives null for an item that is not a ProductData. Its maker and storage texts are
    // then emptied, so a reused card does not keep those of the item before; the box count comes
    // from the base type and is filled either way.
    auto* product = dynamic_cast<ProductData*>(currentProduct);
    if (ProductProducer) ProductProducer->SetText(product ? product->ProductProducerName() : std::string());
    if (Display) Display->SetText(product ? product->StorageTypeName() : std::string());
    if (BoxAmount) BoxAmount->SetText(ShopText::Count(currentProduct->boxNumber));
}

void ProductEntry::ShowLocked(bool flag) {
    if (!flag) UpdateCurrentProductData();
    if (LockedView) LockedView->SetActive(flag);
    auto* product = dynamic_cast<ProductData*>(currentProduct);
    LicenseData* licence = product ? static_cast<LicenseData*>(product->productLicense) : nullptr;
    // An item without a licence still gets the cover, but the text on it is left unchanged.
    if (flag && licence && LockedInfo) LockedInfo->SetText(ShopText::RequiredLicence(*licence));
}
