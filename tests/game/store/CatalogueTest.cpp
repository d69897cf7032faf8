/*
 * Checks the catalogue rules on objects built in code: product lookup, licences, sell prices, the
 * cart, store sections, furniture lookup and item names. The fixture joins a saver, an orders
 * manager and a product manager to three products and two licences. Tests then write the player's
 * balance, level or prices straight into the save data and ask the game objects for the outcome.
 * That save data is the shared state, so what a test set last decides the next answer. GoogleTest
 * builds a new fixture for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductClassData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/ProductManager.h"
#include "game/store/SectionData.h"
#include "support/DataDirScope.h"

namespace {

// A catalogue authored in code: licences 7 and 8 (not bought), products 10, 11, 12, with 11 listed
// by both licences; the save is the packed initial one.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        auto* managers = world.CreateGameObject("Managers");
        saver = managers->AddComponent<DataSaver>();
        orders = managers->AddComponent<OrdersManager>();
        saver->LoadData(false);
        // The ids run 10, 11, 12. A unit price of 1 and ten units to a box make a box cost 10,
        // which the balances in the cart test rely on.
        for (int i = 0; i < 3; ++i) {
            products[i].productId = 10 + i;
            products[i].unitPrice = 1.f;
            products[i].boxNumber = 10;
        }
        starter.productId = 7;
        starter.licensedProducts = {&products[0], &products[1]};
        later.productId = 8;
        later.licensedProducts = {&products[1], &products[2]};
        auto* catalogue = world.CreateGameObject("Catalogue");
        // Switched off while the manager is added and switched on only after its licence list is
        // filled, so that activation finds both licences in place.
        catalogue->SetActive(false);
        manager = catalogue->AddComponent<ProductManager>();
        // The order counts: licence 7 comes first, so the product that both name belongs to it.
        manager->LicensedProducts = {&starter, &later};
        catalogue->SetActive(true);
    }

    // Declared before the world because members are destroyed in reverse order: the data directory
    // outlives the objects that may read from it.
    DataDirScope dir;
    engine::World world;
    // Already capturing when SetUp activates the manager, so the duplicate message is counted
    // whether it is logged then or at a later lookup.
    engine::LogCapture log;
    DataSaver* saver = nullptr;
    OrdersManager* orders = nullptr;
    ProductManager* manager = nullptr;
    ProductData products[3];
    ProductLicenseData starter, later;
};

TEST_F(Catalogue, TheIndexListsEveryProductOnceUnderTheFirstLicenceThatNamesIt) {
    EXPECT_EQ(manager->GetProductData(11), &products[1]);
    EXPECT_EQ(manager->GetProductData(99), nullptr);
    // Counted after two lookups: the clash is reported once, not once per lookup.
    EXPECT_EQ(log.Count("listed by licence 7 and again by licence 8"), 1);

    // The result follows the licence list: 10 and 11 from licence 7, then 12 from licence 8. The
    // second mention of 11 adds no fourth entry.
    auto all = manager->LoadAllProducts();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &products[0]);
    EXPECT_EQ(all[1], &products[1]);
    EXPECT_EQ(all[2], &products[2]);
    EXPECT_EQ(products[1].productLicense, &starter);
    EXPECT_EQ(products[2].productLicense, &later);
}

// The answer hangs on the product's link to its licence, and without a link a product counts as
// unlocked. Code that needs the real state must therefore have listed the catalogue first.
TEST_F(Catalogue, AProductIsUnlockedByItsLicenceOnly) {
    EXPECT_TRUE(products[2].IsUnlocked()) << "before the catalogue is listed every product reads as unlocked";
    manager->LoadAllProducts();
    EXPECT_FALSE(products[0].IsUnlocked());
    EXPECT_FALSE(products[2].IsUnlocked());

    ProductLicenseData* bought = nullptr;
    manager->OnNewLicenseBought.Subscribe([&](ProductLicenseData* l) { bought = l; });
    // Unlocking raises the manager's event with the licence itself and records its id in the save.
    // Product 12 opens at once, without listing the catalogue again.
    later.Unlock();
    EXPECT_EQ(bought, &later);
    EXPECT_TRUE(saver->IsLicenseUnlocked(8));
    EXPECT_TRUE(products[2].IsUnlocked());
    EXPECT_FALSE(products[1].IsUnlocked()) << "a product listed twice follows its first licence";
}

TEST_F(Catalogue, TheSellPriceIsTheSavedPriceOrElseTheUnitPrice) {
    struct Case {
        const char* saved;  // text in the save; null: no entry
        float expected;
    } cases[] = {{nullptr, 1.f}, {"0", 1.f}, {"2.5", 2.5f}, {"-3", 1.f}, {"nan", 1.f}, {"inf", 1.f}, {"junk", 1.f}};
    for (const Case& c : cases) {
        // A new map per case replaces the stored one, so no price is left from the case before.
        // The case without text stores an empty map.
        SaveStore::StringMap prices;
        if (c.saved) prices.Put("10", c.saved);
        saver->data.Set("PlayerData", "Player", "ProductPrices", prices);
        EXPECT_FLOAT_EQ(products[0].MyStorePrice(), c.expected) << (c.saved ? c.saved : "(none)");
    }
    // With an argument the same name is the setter. It has to replace the unreadable text that the
    // last case left in the save.
    products[0].MyStorePrice(3.25f);
    EXPECT_FLOAT_EQ(products[0].MyStorePrice(), 3.25f);
}

TEST_F(Catalogue, CustomersAcceptPricesStrictlyBelowTheLimit) {
    // The limit is affordableFactor times marketPrice, here 2 x 2 = 4, so 3.99 passes and exactly
    // 4 does not.
    ProductData& p = products[0];
    p.marketPrice = 2.f;
    p.affordableFactor = 2.f;
    struct Case {
        float price;
        bool accepted;
    } cases[] = {{3.99f, true}, {4.f, false}, {4.5f, false}, {1.f, true}};
    for (const Case& c : cases) {
        p.MyStorePrice(c.price);
        EXPECT_EQ(p.HasAvailablePrice(), c.accepted) << c.price;
    }
    // Setting 0 has the same effect as the saved "0" in the price test: it counts as no price.
    p.MyStorePrice(0.f);
    EXPECT_FLOAT_EQ(p.GetProductBuyWeight(), 2.f) << "no price set: the unit price counts";
    // At 2.02 the sum is 2 x 0 = 0, plus 1, so the smallest value seen here is 1 and not 0.
    EXPECT_EQ(p.GetPremiumValue(2.02f), 1);
    EXPECT_EQ(p.GetPremiumValue(4.04f), 5);  // 2 x (4.04 - 2.02), cut to 4, plus 1
}

TEST_F(Catalogue, ACartIsBoughtOnlyWhenItHoldsSomethingAndIsCovered) {
    EXPECT_FALSE(manager->CanBuyCurrentCart()) << "no cart yet";
    EXPECT_FALSE(manager->BuyCurrentCart());
    manager->InitCart();
    EXPECT_FALSE(manager->BuyCurrentCart()) << "an empty cart is not an order";
    EXPECT_EQ(saver->GetOrdersDone(), 0);

    saver->data.Set("PlayerData", "Player", "Dollars", 20.f);
    manager->AddToCart(&products[0], 1);  // 10 dollars a box
    manager->AddToCart(&products[0], 1);
    // The second box raises the amount of the existing entry, so the cart holds one entry worth
    // 20.
    ASSERT_EQ(manager->GetStoreCart()->entries.size(), 1u);
    EXPECT_TRUE(manager->CanBuyCurrentCart()) << "a total equal to the balance is affordable";
    manager->AddToCart(&products[1], 1);
    EXPECT_FALSE(manager->CanBuyCurrentCart());
    EXPECT_FALSE(manager->BuyCurrentCart()) << "an unaffordable cart is not given away";
    EXPECT_FLOAT_EQ(saver->GetDollars(), 20.f);
    EXPECT_TRUE(orders->orders.empty());

    // Two boxes of product 10 and one of product 11 cost 30, and 35 - 30 leaves 5.
    saver->data.Set("PlayerData", "Player", "Dollars", 35.f);
    EXPECT_TRUE(manager->BuyCurrentCart());
    EXPECT_FLOAT_EQ(saver->GetDollars(), 5.f);
    // One order comes from each cart entry, not from each box, while the count of orders done goes
    // up by one for the whole purchase.
    EXPECT_EQ(orders->orders.size(), 2u);
    EXPECT_EQ(saver->GetOrdersDone(), 1);
    EXPECT_TRUE(manager->GetStoreCart()->entries.empty());
}

TEST_F(Catalogue, SectionsAreOfferedInOrderOnceTheLevelIsReached) {
    SectionData sections[3];
    for (int i = 0; i < 3; ++i) sections[i].sectionId = i;
    saver->data.Set("PlayerData", "Player", "StoreLevel", 5);
    // The number of enlargements is also the id of the next section: with 1, section 0 is owned,
    // section 1 is on offer and section 2 has to wait. For section 1 level 5 is enough and level 4
    // is not.
    saver->data.Set("PlayerData", "Player", "StoreEnlargments", 1);
    EXPECT_TRUE(sections[0].IsUnlocked());
    EXPECT_FALSE(sections[1].IsUnlocked());
    EXPECT_TRUE(sections[1].IsAvailable());
    EXPECT_FALSE(sections[2].IsAvailable()) << "section 2 waits for section 1";
    saver->data.Set("PlayerData", "Player", "StoreLevel", 4);
    EXPECT_FALSE(sections[1].IsAvailable());
}

TEST_F(Catalogue, FurnitureIsFoundByIdAndByWhatItHolds) {
    FurnitureData shelf, fridge;
    shelf.productId = 0;
    fridge.productId = 1;
    fridge.storageType = StorageType::Fridge;
    auto* go = world.CreateGameObject("Furniture");
    auto* fm = go->AddComponent<FurnitureManager>();
    // The list is set after the component has been added, so a lookup must not depend on an index
    // built before that. An id or type that is not listed gives null.
    fm->AllFurnitureData = {&shelf, &fridge};
    EXPECT_EQ(fm->GetFurnitureDataById(1), &fridge);
    EXPECT_EQ(fm->GetFurnitureDataById(7), nullptr);
    EXPECT_EQ(fm->GetFurnitureByType(StorageType::Fridge), &fridge);
    EXPECT_EQ(fm->GetFurnitureByType(StorageType::Freezer), nullptr);
}

TEST_F(Catalogue, NamesHintsAndLevelsOfTheItems) {
    ProductData& p = products[0];
    struct Case {
        StorageType type;
        const char* storageKey;
        const char* hintKey;  // null: no hint
    } cases[] = {{StorageType::Shelf, "FURNITURE_SHELF", "HINT_PLACE_ON_THE_SHELF"},
                 {StorageType::Fridge, "FURNITURE_FRIDGE", "HINT_PLACE_IN_THE_FRIDGE"},
                 {StorageType::Freezer, "FURNITURE_FREEZER", "HINT_PLACE_IN_THE_FREEZER"},
                 {StorageType::None, "FURNITURE_SHELF", nullptr},
                 {StorageType::TiresAndRimsRack, "FURNITURE_TIRE_RIM_RACK", "HINT_PLACE_IN_THE_TIRE_RIM_RACK"}};
    // None shares the shelf's name but has no hint: the label is then an empty string, not a
    // localized key.
    for (const Case& c : cases) {
        p.storageType = c.type;
        EXPECT_EQ(p.StorageTypeName(), LocalizationManager::GetLocalizedString(c.storageKey)) << c.storageKey;
        EXPECT_EQ(p.GetDestinationLabel(), c.hintKey ? LocalizationManager::GetLocalizedString(c.hintKey) : std::string{})
            << static_cast<int>(c.type);
    }
    ProductClassData milk;
    milk.productClassName = "PRODUCT_MILK";
    p.productClass = &milk;
    EXPECT_EQ(p.GetName(), "PRODUCT_MILK") << "the class key, localized by the screens";

    SectionData section;
    section.sectionId = 2;
    // Players count sections from 1, so id 2 is shown as 3. Unlike the licence below, whose name
    // is still a text key, the section returns localized text.
    EXPECT_EQ(section.GetName(), LocalizationManager::GetLocalizedString("UI_SECTION") + " 3");
    EXPECT_EQ(later.GetName(), "UI_LICENSE");
    // Reaching the required level is enough: 1 fails and 2 passes.
    later.requiredStoreLevel = 2;
    saver->data.Set("PlayerData", "Player", "StoreLevel", 1);
    EXPECT_FALSE(later.HasRequiredStoreLevel());
    saver->data.Set("PlayerData", "Player", "StoreLevel", 2);
    EXPECT_TRUE(later.HasRequiredStoreLevel());
}

}  // namespace
