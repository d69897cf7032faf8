#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetDatabase.h"
#include "engine/storage/Resources.h"
#include "game/store/GeneralProduct.h"
#include "game/store/ProductData.h"
#include "support/DataDirScope.h"

namespace {
namespace fs = std::filesystem;

// The shop, the price editor and the warehouse divide by the market price and hand out boxes of
// boxNumber units: a product authored with a market price of 0 would break the premium, and a box
// size of 0 would give endless empty boxes.
TEST(CatalogueData, EveryItemHasABoxSizeAndEveryProductAMarketPrice) {
    DataDirScope data;
    const fs::path root = engine::Resources::AssetsRoot();
    int items = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || path.size() < 11 || path.compare(path.size() - 11, 11, ".asset.json") != 0) continue;
        const std::string rel = fs::relative(entry.path(), root).string();
        auto* item = dynamic_cast<GeneralProduct*>(engine::AssetDatabase::Load(rel, ""));
        if (!item) continue;
        ++items;
        EXPECT_GT(item->boxNumber, 0) << rel;
        if (auto* product = dynamic_cast<ProductData*>(item)) {
            EXPECT_GT(product->marketPrice, 0.f) << rel;
            EXPECT_GT(product->maxPriceFactor, 0.f) << rel;
        }
    }
    RecordProperty("items", items);
}

}  // namespace
