#include "game/core/save/ShelfRecord.h"

#include "game/core/save/SaveJson.h"

void ShelfRecord::Write(Json& out) const {
    FurnitureRecord::Write(out);
    Json list = Json::array();
    for (const ShelfProduct& p : Products)
        list.push_back(Json{{"productDataId", p.productDataId}, {"productCount", p.productCount}, {"shelfIndex", p.shelfIndex}});
    out["Products"] = std::move(list);
}

bool ShelfRecord::Read(const Json& in) {
    if (!FurnitureRecord::Read(in)) return false;
    auto it = in.find("Products");
    if (it == in.end()) return true;
    if (!it->is_array()) return false;
    std::vector<ShelfProduct> products;
    products.reserve(it->size());
    for (const Json& p : *it) {
        if (!p.is_object()) return false;
        ShelfProduct sp;
        if (!SaveJson::ReadInt(p, "productDataId", sp.productDataId) || !SaveJson::ReadInt(p, "productCount", sp.productCount) ||
            !SaveJson::ReadInt(p, "shelfIndex", sp.shelfIndex))
            return false;
        products.push_back(sp);
    }
    Products = std::move(products);
    return true;
}
