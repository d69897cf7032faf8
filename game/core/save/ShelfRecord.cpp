/*
 * Stores a shelf as its furniture members followed by a "Products" array at the same level, and
 * hands each name but "Products" to the furniture reader.
 */
#include "game/core/save/ShelfRecord.h"

#include <string>

void ShelfRecord::Write(SaveWriter& out) const {
    FurnitureRecord::Write(out);
    out.Key("Products");
    out.BeginArray();
    for (const ShelfProduct& p : Products) {
        out.BeginObject();
        out.Field("productDataId", p.productDataId);
        out.Field("productCount", p.productCount);
        out.Field("shelfIndex", p.shelfIndex);
        out.EndObject();
    }
    out.EndArray();
}

bool ShelfRecord::ReadField(std::string_view name, SaveReader& in) {
    if (name != "Products") return FurnitureRecord::ReadField(name, in);
    // Filled aside and moved over at the end, so a failed read leaves Products as it was and a
    // repeated "Products" replaces the earlier list.
    std::vector<ShelfProduct> products;
    if (!in.BeginArray()) return false;
    std::string key;
    while (in.NextElement()) {
        ShelfProduct p;
        if (!in.BeginObject()) return false;
        while (in.NextKey(key)) {
            bool ok = key == "productDataId" ? in.ReadInt(p.productDataId)
                      : key == "productCount" ? in.ReadInt(p.productCount)
                      : key == "shelfIndex"   ? in.ReadInt(p.shelfIndex)
                                              : in.SkipValue();
            if (!ok) return false;
        }
        // NextKey's false may mean the object's end or an error; Failed tells which.
        if (in.Failed()) return false;
        products.push_back(p);
    }
    if (in.Failed()) return false;
    Products = std::move(products);
    return true;
}
