#include "game/core/save/CartEntry.h"

#include "game/core/save/SaveJson.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"

void CartEntry::SetProduct() {
    product = nullptr;
    if (productType == ::ProductType::Furniture) {
        if (FurnitureManager* fm = FurnitureManager::Instance) product = fm->GetFurnitureDataById(productId);
    } else {
        if (ProductManager* pm = ProductManager::Instance) product = pm->GetProductData(productId);
    }
}

void CartEntry::Write(Json& out) const {
    out["productType"] = static_cast<int>(productType);
    out["productId"] = productId;
    out["remainingOrderTime"] = SaveJson::Float(remainingOrderTime);
    out["amount"] = amount;
}

bool CartEntry::Read(const Json& in) {
    int type = static_cast<int>(productType);
    if (!SaveJson::ReadInt(in, "productType", type)) return false;
    if (type != 0 && type != 1) return false;
    productType = static_cast<::ProductType>(type);
    return SaveJson::ReadInt(in, "productId", productId) && SaveJson::ReadFloat(in, "remainingOrderTime", remainingOrderTime) &&
           SaveJson::ReadInt(in, "amount", amount);
}
