/*
 * Plays the warehouse screen inside a running shop scene. A test starts the scene, puts stock into
 * the saver, opens the screen and then compares two sides: the elements under the content parent
 * and the counts the saver still holds. Start() comes before the saver or a screen is used, and
 * stock is added before Open().
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/LocalizationManager.h"
#include "game/store/Environment.h"
#include "game/ui/ShopFixture.h"
#include "game/ui/WarehouseProductElementUI.h"
#include "game/ui/WarehouseScreen.h"

namespace {

struct WarehouseFixture : ShopFixture {
    WarehouseScreen& screen() { return *scene.ui().WarehouseScreen; }
    // Children already being destroyed are left out, so an element that was just removed is not
    // counted even while it still hangs under the content parent.
    std::vector<WarehouseProductElementUI*> Elements() {
        std::vector<WarehouseProductElementUI*> out;
        for (engine::Transform* t : screen()._warehouseProductContentParent->children())
            if (!t->gameObject()->IsDestroying())
                if (auto* e = t->gameObject()->GetComponent<WarehouseProductElementUI>()) out.push_back(e);
        return out;
    }
    int Stock(int id) {
        for (auto& r : scene.saver().GetWarehouseProducts())
            if (r.ProductId == id) return r.ProductCount;
        return 0;
    }
    void Open() {
        scene.ui().ShowWarehouse();
        pointer.StepSeconds(0.4f);
    }
};

TEST_F(WarehouseFixture, TakingStockOutSpawnsBoxesUntilTheElementGoes) {
    Start();
    scene.saver().AddWarehouseProduct(1, 30);
    Open();
    ASSERT_EQ(Elements().size(), 1u);
    WarehouseProductElementUI* e = Elements()[0];
    EXPECT_EQ(e->_productAmountInWarehouseText->text(), "30");
    EXPECT_EQ(e->_takeText->text(), LocalizationManager::GetLocalizedString("UI_TAKE_OUT") + " x12");
    EXPECT_FALSE(screen()._emptyWarehouseInfoObject->activeSelf());

    engine::LogCapture log;
    // A box takes 12 pieces: 30 becomes 18, then 6, and the last tap takes the 6 that are left
    // rather than failing for want of a full box.
    for (int expected : {18, 6, 0}) {
        Tap(Child(Elements()[0]->gameObject(), "TakeOut"));
        EXPECT_EQ(Stock(1), expected);
    }
    scene.Step();
    EXPECT_TRUE(Elements().empty());
    EXPECT_TRUE(screen()._emptyWarehouseInfoObject->activeSelf());
    EXPECT_EQ(log.Count("Saving cardboxes"), 3) << "each new box is saved with the lowered stock";
    EXPECT_TRUE(screen().IsVisible());
}

TEST_F(WarehouseFixture, AnEmptyWarehouseShowsOnlyTheNote) {
    Start();
    Open();
    EXPECT_TRUE(Elements().empty());
    EXPECT_TRUE(screen()._emptyWarehouseInfoObject->activeSelf());
    screen().Close();
    pointer.StepSeconds(0.4f);
    EXPECT_FALSE(screen().IsVisible());
}

TEST_F(WarehouseFixture, StockOfAnUnknownProductLeavesAnInertElement) {
    Start();
    scene.saver().AddWarehouseProduct(99, 5);
    engine::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains("null for itemId: 99"));
    ASSERT_EQ(Elements().size(), 1u);
    Elements()[0]->OnTakeFromWarehouseClicked();
    EXPECT_EQ(Stock(99), 5);
}

TEST_F(WarehouseFixture, AProductWithoutBoxSizeHandsOutNothing) {
    // Entry 2 of the catalogue is the product with id 3, which is stocked below.
    cat.products[2].boxNumber = 0;
    Start();
    scene.saver().AddWarehouseProduct(3, 5);
    Open();
    // The capture starts after Open(), so it holds messages from the click alone.
    engine::LogCapture log;
    Elements()[0]->OnTakeFromWarehouseClicked();
    EXPECT_EQ(Stock(3), 5);
    EXPECT_FALSE(log.Contains("Saving cardboxes"));
}

}  // namespace
