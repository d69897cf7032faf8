/*
 * Checks how the cart gathers lines and hands them over as orders. Adding an item that is already
 * in the cart raises the amount of its line, and items are told apart by object rather than by id
 * alone. Price and box count are worked out over all lines. Confirming empties the cart into the
 * orders manager and counts one purchase, provided the cart held something.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/ManagersScene.h"
#include "game/store/FurnitureData.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductData.h"
#include "game/store/StoreCart.h"

namespace {

// Products with round box prices for the tests. Lines and orders refer back to these very objects,
// so a catalogue must outlive whatever still holds them.
struct Catalogue {
    ProductData cereal, milk;
    FurnitureData shelf;
    Catalogue() {
        cereal.productId = 3;
        cereal.unitPrice = 1.5f;
        cereal.boxNumber = 12;  // 18.00 a box
        milk.productId = 4;
        milk.unitPrice = 0.5f;
        milk.boxNumber = 6;  // 3.00 a box
        shelf.productId = 3;  // same id as the cereal: a different kind of item
        shelf.unitPrice = 100.f;
        shelf.boxNumber = 1;
    }
};

struct Add {
    const char* item;
    int amount;
};

struct MergeCase {
    const char* what;
    std::vector<Add> adds;
    std::vector<std::pair<const char*, int>> lines;  // item, boxes, in cart order
    float price;
    int boxes;
};

class CartMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(CartMerge, LinesTotalAndBoxCount) {
    const MergeCase& c = GetParam();
    Catalogue cat;
    // Any name other than cereal or milk gives the shelf, so a misspelt item in a case would
    // quietly test furniture.
    auto item = [&](std::string_view name) -> GeneralProduct* {
        if (name == "cereal") return &cat.cereal;
        if (name == "milk") return &cat.milk;
        return &cat.shelf;
    };
    StoreCart cart;
    for (const Add& a : c.adds) cart.AddToCart(item(a.item), a.amount);
    // Fatal on purpose: the loop below indexes both lists by the same number.
    ASSERT_EQ(cart.entries.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(cart.entries[i].Product(), item(c.lines[i].first)) << i;
        EXPECT_EQ(cart.entries[i].Amount(), c.lines[i].second) << i;
    }
    EXPECT_FLOAT_EQ(cart.GetPrice(), c.price);
    EXPECT_EQ(cart.GetProductsCount(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(
    StoreCart, CartMerge,
    ::testing::Values(MergeCase{"empty", {}, {}, 0.f, 0},
                      MergeCase{"same item twice", {{"cereal", 2}, {"cereal", 3}}, {{"cereal", 5}}, 90.f, 5},
                      MergeCase{"different items keep the order of first adding",
                                {{"milk", 1}, {"cereal", 1}, {"milk", 2}},
                                {{"milk", 3}, {"cereal", 1}},
                                27.f,
                                4},
                      MergeCase{"a product and furniture of the same id are two lines",
                                {{"cereal", 1}, {"shelf", 1}},
                                {{"cereal", 1}, {"shelf", 1}},
                                118.f,
                                2},
                      MergeCase{"no boxes adds nothing", {{"milk", 0}, {"cereal", 2}, {"cereal", -1}}, {{"cereal", 2}}, 36.f, 2}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "same item twice"
        // becomes same_item_twice. Descriptions must still differ after this change, since test
        // names have to be unique.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(StoreCart, LinesKnowTheirKindAndId) {
    Catalogue cat;
    StoreCart cart;
    cart.AddToCart(&cat.milk, 1);
    cart.AddToCart(&cat.shelf, 1);
    EXPECT_EQ(cart.entries[0].ProductType(), ProductType::StoreProduct);
    EXPECT_EQ(cart.entries[0].productId, 4);
    EXPECT_EQ(cart.entries[1].ProductType(), ProductType::Furniture);
    EXPECT_EQ(cart.entries[1].productId, 3);
    EXPECT_EQ(cart.FindEntry(&cat.shelf), &cart.entries[1]);
    // The shelf's line also carries id 3, the id of the cereal, so a search by id alone would
    // wrongly find it.
    EXPECT_EQ(cart.FindEntry(&cat.cereal), nullptr);
}

TEST(StoreCart, ConfirmingHandsTheLinesOverAndCountsTheCart) {
    ManagersScene scene{true, true, "Scenes/Main.scene.json"};
    // The slot is written before the first step, so that it is there when the game starts up. The
    // cart below costs 2 * 3.00 + 18.00 = 24.00 of these 50.00.
    scene.WriteSlot(0, SaveText(R"("Dollars": 50.0, "GameRuns": 1)"));
    scene.Step(2);
    Catalogue cat;
    StoreCart cart;
    cart.AddToCart(&cat.milk, 2);
    cart.AddToCart(&cat.cereal, 1);
    cart.ConfirmNewOrders();
    EXPECT_TRUE(cart.entries.empty());
    ASSERT_EQ(OrdersManager::Instance->orders.size(), 2u);
    EXPECT_EQ(OrdersManager::Instance->orders.front().Product(), &cat.milk);
    // Two lines but one purchase: the count goes up once per confirmed cart.
    EXPECT_EQ(scene.saver().GetOrdersDone(), 1);
    OrdersManager::Instance->orders.clear();  // the catalogue of this test goes first
}

// Buying an empty cart is no purchase: counting it would lengthen every later delivery's wait.
TEST(StoreCart, AnEmptyCartIsNotCountedAsAPurchase) {
    ManagersScene scene{true, true, "Scenes/Main.scene.json"};
    scene.WriteSlot(0, SaveText(R"("Dollars": 50.0, "GameRuns": 1)"));
    scene.Step(2);
    StoreCart cart;
    cart.ConfirmNewOrders();
    EXPECT_TRUE(OrdersManager::Instance->orders.empty());
    EXPECT_EQ(scene.saver().GetOrdersDone(), 0);
}

}  // namespace
