/*
 * Builds a small shop catalogue in memory and runs the game's managers and interface over it, for
 * tests that tap cards and read labels. ShopFixture hands pointers into its ShopCatalogue to the
 * manager singletons and to the shop screen, so the catalogue has to outlive their use of it. A
 * test changes catalogue values if it needs to, calls Start, then OpenComputer, and only then
 * reaches for cards and buttons. The destructor takes the pointers out of the managers again.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/ManagersScene.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductClassData.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/station/GymMachineManager.h"
#include "game/store/ProductManager.h"
#include "game/store/ProductProducerData.h"
#include "game/store/SectionData.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ProductEntry.h"
#include "game/ui/ProductStoreView.h"
#include "game/ui/ShopScreen.h"
#include "support/PointerDriver.h"

// A small catalogue authored in code: licence 0 (owned, level 0) lists products 1 to 3, licence 1
// (level 2, $50) lists products 4 and 5; two furniture pieces; three sections.
struct ShopCatalogue {
    // The products point at these fields and the licences at the products, so a copied catalogue
    // would still refer to the original's members.
    ProductClassData cereal, milk;
    ProductProducerData maker;
    std::array<ProductData, 5> products;
    std::array<ProductLicenseData, 2> licences;
    std::array<FurnitureData, 2> furniture;
    std::array<SectionData, 3> sections;

    ShopCatalogue() {
        cereal.productClassName = "Cereal";
        milk.productClassName = "Milk";
        maker.productProducerName = "Chokipik";
        for (int i = 0; i < 5; ++i) {
            ProductData& p = products[size_t(i)];
            p.productId = i + 1;
            // Classes alternate from cereal: products 1, 3 and 5 are cereal, 2 and 4 are milk.
            p.productClass = i % 2 ? &milk : &cereal;
            p.productProducer = &maker;
            p.unitPrice = 1.f + static_cast<float>(i);  // a box of 12: $12, $24, $36...
            p.boxNumber = 12;
            p.marketPrice = 2.f;
            p.premiumPriceFactor = 1.2f;
            p.premiumCountFactor = 1.f;
            p.maxPriceFactor = 1.5f;
            p.cardboxPrefab = engine::AssetDatabase::LoadPrefab("_Prefabs/ProductBox");
        }
        licences[0].productId = 0;
        licences[0].requiredStoreLevel = 0;
        licences[0].unitPrice = 10.f;
        licences[0].licensedProducts = {&products[0], &products[1], &products[2]};
        licences[1].productId = 1;
        // Saved levels count from zero while the card shows one more: this 2 is met by a saved
        // StoreLevel of 2 and reads as 3.
        licences[1].requiredStoreLevel = 2;
        licences[1].unitPrice = 50.f;
        licences[1].licensedProducts = {&products[3], &products[4]};
        for (int i = 0; i < 2; ++i) {
            furniture[size_t(i)].productId = i;
            furniture[size_t(i)].furnitureName = i ? "Fridge" : "Shelf";
            furniture[size_t(i)].unitPrice = 100.f;
            furniture[size_t(i)].boxNumber = 1;
            furniture[size_t(i)].cardboxPrefab = engine::AssetDatabase::LoadPrefab("_Prefabs/FurnitureBox");
        }
        for (int i = 0; i < 3; ++i) {
            sections[size_t(i)].sectionId = i;
            sections[size_t(i)].price = 750.f;
            sections[size_t(i)].requiredStoreLevel = 1;
        }
    }
};

// The game's managers and interface over that catalogue, started on a later launch.
struct ShopFixture : ::testing::Test {
    // Declaration order matters: the pointer needs the scene's world, and the catalogue, destroyed
    // last, is still there while the scene goes down.
    ShopCatalogue cat;
    ManagersScene scene{false, true, "Scenes/Main.scene.json"};
    PointerDriver pointer{scene.world};

    // Starts a run with these saved player values (dollars, level, licences...).
    void Start(const std::string& playerValues = R"("Dollars": 200.0, "GameRuns": 1, "Licenses": [0])") {
        engine::Screen::SetSize(1920, 1080);
        scene.Load();
        // The saved slot and the catalogue both have to be in place before the steps below, which
        // load the one and fill the lists from the other.
        scene.WriteSlot(0, SaveText(playerValues));
        ProductManager& pm = *ProductManager::Instance;
        pm.LicensedProducts = {&cat.licences[0], &cat.licences[1]};
        pm.BuildProductMap();
        FurnitureManager::Instance->AllFurnitureData = {&cat.furniture[0], &cat.furniture[1]};
        // The fixture's catalogue only: the gym's machines and licence would join its grids.
        if (GymMachineManager::Instance) GymMachineManager::Instance->LicensedGymMachines.clear();
        scene.Step(2);  // loaded and rebuilt: the shop lists are filled
        ASSERT_TRUE(scene.game().IsWorldInitialized());
        shop().InitSections({&cat.sections[0], &cat.sections[1], &cat.sections[2]});
        scene.Step();
    }
    // Runs before the members are destroyed, so the managers can still be reached; the null checks
    // cover a test that ends before the scene is loaded.
    ~ShopFixture() override {
        if (OrdersManager::Instance) OrdersManager::Instance->orders.clear();
        if (ProductManager::Instance) ProductManager::Instance->LicensedProducts.clear();
        if (FurnitureManager::Instance) FurnitureManager::Instance->AllFurnitureData.clear();
    }

    ShopScreen& shop() { return *scene.ui().ShopScreen; }
    ProductStoreView& products() { return *shop().ProductStoreView; }
    // Finds a card by the address of its item. The result is null when the item has no card, as
    // with rows of a long grid not yet scrolled to, or when the card is not a ProductEntry.
    ProductEntry* Card(ProductStoreView& view, GeneralProduct* item) {
        for (BaseProductEntry* e : view.Entries())
            if (e->currentProduct == item) return dynamic_cast<ProductEntry*>(e);
        return nullptr;
    }
    // A child of `root` by path ("AddToCart", "Locked/LockedInfo").
    static engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The half second lets the screen change play out before a test taps anything.
    void OpenComputer() {
        scene.game().OpenComputer();
        pointer.StepSeconds(0.5f);
    }
    void Tap(engine::GameObject* go) { pointer.Tap(go); }
    float Dollars() { return scene.saver().GetDollars(); }
};
