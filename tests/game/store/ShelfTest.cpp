/*
 * Exercises the shelves of the starter store: which layout and goods a shelf accepts, how products
 * move from a box to its spots and on to customers, and how price tags follow. Each shelf keeps
 * its product kind and its tag only while it holds products, so several tests empty one and check
 * that both are gone. Others save a unit's contents, load them into a new scene, or feed in
 * contents that don't fit. The tests share the fixture's scene and count log lines to see refusals
 * that have no other trace.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundEngine.h"
#include "game/player/ActionData.h"
#include "game/player/ActionType.h"
#include "game/store/Cardbox.h"
#include "game/store/PriceLabel.h"
#include "game/store/ShelfPlacing.h"
#include "game/store/ShelvesList.h"
#include "game/store/ShopProduct.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "game/store/StoreScene.h"

namespace {

// The starter store: unit 0 is a shelf unit with cereal (12) on shelf 1 and soda (12) on shelf 2,
// unit 1 pasta and water, unit 2 the fridge with milk and yogurt, unit 3 the freezer with ice cream.
class Shelves : public ::testing::Test {
protected:
    StoreScene scene;
    // Declared after the scene, so it is built after it and the counts leave out whatever was
    // logged while the scene was being set up.
    engine::LogCapture log;
};

TEST_F(Shelves, TheStarterFurnitureComesBackFromTheInitialSaveStocked) {
    ASSERT_EQ(scene.market().GetCupboards().size(), 4u);
    EXPECT_EQ(scene.ShelfOf(0, 1)->ProductsCount(), 12);
    EXPECT_EQ(scene.ShelfOf(0, 1)->currentProductType, scene.Product(0));
    EXPECT_EQ(scene.ShelfOf(1, 2)->ProductsCount(), 8);
    EXPECT_EQ(scene.ShelfOf(3, 0)->currentProductType, scene.Product(6));
    EXPECT_FALSE(scene.ShelfOf(0, 0)->HasProducts());
    ASSERT_TRUE(scene.ShelfOf(0, 1)->priceLabel);
    EXPECT_EQ(scene.ShelfOf(0, 1)->priceLabel->Price->text(), "$1.20") << "never priced: the unit price";
    // Read from a shopper's distance: a line of the tag's text is a tenth of the font size in
    // metres, and the plate is 6 cm tall.
    EXPECT_GE(scene.ShelfOf(0, 1)->priceLabel->Price->fontSize() / 10.f, 0.03f);
    EXPECT_FALSE(scene.ShelfOf(0, 0)->priceLabel);
}

// The last two cases name layouts that this shelf doesn't have, so both fall back to index 0. The
// sizes 4x3x1, 6x2x1 and 2x2x3 each multiply out to 12, so the spot count can't tell them apart,
// but the first spot can.
TEST_F(Shelves, AShelfTakesTheLayoutItsProductAsksForOrElseItsFirst) {
    Shelf* shelf = scene.ShelfOf(0, 0);
    struct Case {
        ShelfPlacingType type;
        int placing;  // index in the shelf's list; the authored order is 4x3x1, 6x2x1, 2x2x3
    } cases[] = {{ShelfPlacingType::Default_Front_4x3x1, 0},
                 {ShelfPlacingType::Front_6x2x1, 1},
                 {ShelfPlacingType::Front_2x2x3, 2},
                 {ShelfPlacingType::Front_5x2, 0},
                 {ShelfPlacingType::Front_7x1x1_Rotated, 0}};
    for (const Case& c : cases) {
        shelf->DetermineSpots(c.type);
        const auto& expected = shelf->ShelfPlacings[static_cast<std::size_t>(c.placing)]->spots;
        ASSERT_EQ(shelf->productSpots.size(), expected.size());
        EXPECT_EQ(shelf->productSpots.front().Get(), expected.front().Get()) << static_cast<int>(c.type);
    }
}

TEST_F(Shelves, ABoxOntoAShelfIsRefusedInOrder) {
    const std::string prefix = TutorialManager::WrongColorPrefix;
    Cardbox* milk = scene.Box(4);
    Cardbox* pasta = scene.Box(1);
    Cardbox* empty = scene.Box(1, 0);
    SoundBank* ui = SoundEngine::Instance->GetBank(ClipType::UI_EFFECT);
    ASSERT_NE(ui, nullptr);
    // The cases fix which refusal wins when more than one applies. Pasta on shelf 1 of unit 0
    // meets 12 cereals, so the shelf is both full and of another kind, and the answer is about
    // space. The empty box is the one refusal without the colour prefix, and an empty string means
    // the box may be placed.
    struct Case {
        const char* what;
        Cardbox* box;
        Shelf* shelf;
        std::string refusal;
        bool wrongSound;  // only a refusal of the goods themselves sounds
    } cases[] = {
        {"empty box", empty, scene.ShelfOf(0, 0), StoreScene::Text("HINT_NO_MORE_PRODUCTS"), false},
        {"full shelf of another kind", pasta, scene.ShelfOf(0, 1), prefix + StoreScene::Text("HINT_NO_MORE_SPACE"), false},
        {"fridge goods on an empty shelf", milk, scene.ShelfOf(0, 0),
         prefix + LocalizationManager::GetLocalizedString("HINT_CANNOT_PLACE", StoreScene::Text("FURNITURE_FRIDGE")), true},
        {"another kind on a shelf holding some", pasta, scene.ShelfOf(1, 2), prefix + StoreScene::Text("HINT_MUST_BE_SAME"), true},
        {"same kind with room", pasta, scene.ShelfOf(0, 0), "", false},
        {"fridge goods in the fridge", milk, scene.ShelfOf(2, 0), "", false},
    };
    for (const Case& c : cases) {
        // Puts a known clip last before each check. Without it, the wrong sound of the fourth case
        // would still be the last one played when the fifth case expects none.
        SoundEngine::Instance->PlayUIClip(UIClipType::CLICK);
        EXPECT_EQ(c.box->GetCanPlaceInfo(c.shelf), c.refusal) << c.what;
        ASSERT_NE(ui->LastPlayedClip(), nullptr);
        EXPECT_EQ(ui->LastPlayedClip()->name().find("wrong") != std::string::npos, c.wrongSound) << c.what;
    }
}

TEST_F(Shelves, ProductsWithoutAUsableModelAreSkippedWhereverTheyAreMade) {
    ProductData* soda = scene.Product(2);
    // The product data is changed in place, so the real model name is kept here and put back at
    // the end.
    const std::string model = soda->productPrefabName;
    struct Case {
        const char* name;  // what the model resource is
        const char* logged;
    } cases[] = {{"NoSuchModel", "No model for product 2"}, {"PriceTag", "The model of product 2 has no ShopProduct"}};
    for (const Case& c : cases) {
        soda->productPrefabName = c.name;
        // The loaded model is cached on the product. Unless it is dropped, the new name would not
        // be looked up and the old model would still be used.
        soda->loadedPrefab.Reset();
        EXPECT_EQ(scene.products().SpawnProduct(soda), nullptr) << c.name;
        Cardbox* box = scene.Box(2, 5);
        EXPECT_FALSE(box->HasProducts()) << c.name;
        // Asks for three of product 2 on shelf 0.
        scene.Unit(0)->AddProducts(2, 3, 0);
        EXPECT_FALSE(scene.ShelfOf(0, 0)->HasProducts()) << c.name;
        // The failure is logged by each of the three ways to make a product: spawning it, packing
        // a box and filling a shelf. Hence at least 3 lines.
        EXPECT_GE(log.Count(c.logged), 3) << c.name;
    }
    soda->productPrefabName = model;
    soda->loadedPrefab.Reset();
    EXPECT_EQ(scene.Box(2, 5)->GetProductsNumber(), 5) << "the next call loads the model again";
}

TEST_F(Shelves, AShelfWhoseProductsWereAllDestroyedElsewhereIsFreeAgain) {
    Shelf* shelf = scene.ShelfOf(1, 2);
    ProductData* water = shelf->currentProductType;
    ASSERT_TRUE(shelf->priceLabel);
    // A reference of its own, because the shelf drops its one when it is freed. This one turns
    // empty when the tag object is really gone, which takes another step.
    engine::Ref<PriceLabel> tag(shelf->priceLabel.Get());
    // The products are destroyed behind the shelf's back, so its list, kind and tag are still in
    // place afterwards.
    for (auto& p : shelf->products) engine::Destroy(p->gameObject());
    scene.Step();
    // This call finds no living product left, and so returns null and also clears the kind, the
    // tag and the tag's entry in the price list.
    EXPECT_EQ(shelf->RemoveLastProduct(), nullptr);
    EXPECT_EQ(shelf->currentProductType, nullptr);
    EXPECT_FALSE(shelf->priceLabel);
    EXPECT_TRUE(scene.env().priceLabels[water].empty());
    scene.Step();
    EXPECT_FALSE(tag);
}

TEST_F(Shelves, AProductSetOnAShelfKeepsTheStoresLayerWhenTheBoxIsLetGo) {
    // Packed products on another layer than the store's: the hand notes that layer when it takes
    // the box and puts it back when it lets go, but not on what has left the box meanwhile.
    Cardbox* box = scene.Box(1, 2);
    ShopProduct* product = box->products.front().Get();
    std::vector<engine::GameObject*> parts;
    for (engine::Renderer* r : product->GetComponentsInChildren<engine::Renderer>(true)) parts.push_back(r->gameObject());
    ASSERT_FALSE(parts.empty());
    // Layer 0 stands for the other layer, so the hand has something to restore that differs from
    // the store's.
    for (engine::GameObject* g : parts) g->SetLayer(0);
    box->OnInteractionAction(&scene.hands());
    ASSERT_EQ(scene.hands().GetGrabbedObject(), box);
    EXPECT_EQ(parts.front()->layer(), InteractionSystem::ToolLayer()) << "drawn by the hand's camera while held";
    box->Open();
    // One of the two products leaves the box. Products are placed in the order they were packed,
    // so it is the one whose parts were collected above.
    box->PlaceItem(scene.ShelfOf(0, 0));
    scene.hands().PerformAction(ActionType::THROW);
    EXPECT_NE(scene.hands().GetGrabbedObject(), box);
    for (engine::GameObject* g : parts) EXPECT_EQ(g->layer(), InteractionSystem::InteractionLayer) << g->name();
}

TEST_F(Shelves, PlacingMovesTheBoxesProductsOntoTheShelfSpotBySpotAndSavesTheUnit) {
    Cardbox* box = scene.Box(1, 5);
    Shelf* shelf = scene.ShelfOf(0, 0);
    std::vector<ShopProduct*> packed;
    // The box's list shrinks with every placing, so the packing order is copied first.
    for (auto& p : box->products) packed.push_back(p.Get());
    for (int i = 0; i < 5; ++i) {
        // Asked before placing, because afterwards this spot is taken and the call would give the
        // one behind it.
        engine::Transform* spot = shelf->GetNextSpot(scene.Product(1));
        ASSERT_NE(spot, nullptr);
        box->PlaceItem(shelf);
        EXPECT_EQ(shelf->products.back().Get(), packed[static_cast<std::size_t>(i)]) << "first packed, first placed";
        EXPECT_EQ(packed[static_cast<std::size_t>(i)]->transform()->parent(), spot);
    }
    EXPECT_FALSE(box->HasProducts());
    box->PlaceItem(shelf);  // nothing left: nothing happens
    EXPECT_EQ(shelf->ProductsCount(), 5);
    ASSERT_TRUE(shelf->priceLabel);

    ShelfRecord record;
    ASSERT_TRUE(scene.saver().data.TryGet("Shelves", "Shelves", "Shelf_0", record));
    ASSERT_EQ(record.Products.size(), 3u) << "only shelves that hold products";
    // The fields are product id, count and shelf index: five of product 1 on shelf 0, then twelve
    // of product 0 on shelf 1. The third entry is the soda on shelf 2, and the empty shelf 3 gets
    // none.
    EXPECT_EQ(record.Products[0], (ShelfRecord::ShelfProduct{1, 5, 0}));
    EXPECT_EQ(record.Products[1], (ShelfRecord::ShelfProduct{0, 12, 1}));
    EXPECT_TRUE(scene.saver().NeedsSave()) << "placing marks the file for the deferred save";
}

TEST_F(Shelves, CustomersTakeFromTheTopAndTheLastTakenRemovesTheTagAndTheKind) {
    Shelf* shelf = scene.ShelfOf(1, 2);  // 8 waters
    ShelvesList* part = scene.Unit(1)->ShelvesParts.front().Get();
    for (int left = 8; left > 0; --left) {
        // Read before the purchase, since the sale removes this product from the list.
        ShopProduct* top = shelf->products.back().Get();
        ShopProduct* taken = nullptr;
        // Only shelf 2 of the part offers water: pasta is priced out below.
        scene.Product(1)->MyStorePrice(100.f);
        taken = part->GetRandomProductToBuy();
        EXPECT_EQ(taken, top);
    }
    EXPECT_FALSE(shelf->HasProducts());
    EXPECT_EQ(shelf->currentProductType, nullptr);
    EXPECT_FALSE(shelf->priceLabel);
    EXPECT_EQ(part->GetRandomProductToBuy(), nullptr) << "pasta priced above what customers accept";
    // Having products is not the same as having something to sell: the pasta is still there, only
    // too expensive to be picked.
    EXPECT_TRUE(part->HasProducts());
    EXPECT_EQ(shelf->RemoveLastProduct(), nullptr) << "an empty shelf gives nothing";
}

TEST_F(Shelves, PriceTagsFollowTheProductsPriceOnEveryUnit) {
    ProductData* soda = scene.Product(2);
    Cardbox* box = scene.Box(2, 1);
    box->PlaceItem(scene.ShelfOf(1, 0));  // a second soda tag on another unit
    scene.env().UpdatePrices(soda, 2.5f);
    EXPECT_EQ(scene.ShelfOf(0, 2)->priceLabel->Price->text(), "$2.50");
    EXPECT_EQ(scene.ShelfOf(1, 0)->priceLabel->Price->text(), "$2.50");
    // A price of 0 shows as a dash, and the tags stay registered for the next price change.
    scene.env().UpdatePrices(soda, 0.f);
    EXPECT_EQ(scene.ShelfOf(1, 0)->priceLabel->Price->text(), "-");
    EXPECT_EQ(scene.env().priceLabels[soda].size(), 2u);
}

TEST_F(Shelves, NoTagCanBeTappedWhileThePlayerHoldsSomething) {
    scene.env().OnGrabbedGet(nullptr);
    Cardbox* box = scene.Box(1, 1);
    box->PlaceItem(scene.ShelfOf(0, 0));  // a tag made while holding
    // Covers the tags that existed before the grab as well as the one made during it.
    for (auto& [kind, tags] : scene.env().priceLabels)
        for (PriceLabel* tag : tags) EXPECT_FALSE(tag->collid->IsEnabled()) << kind->productId;
    scene.env().OnGrabbedLeft(nullptr);
    for (auto& [kind, tags] : scene.env().priceLabels)
        for (PriceLabel* tag : tags) EXPECT_TRUE(tag->collid->IsEnabled()) << kind->productId;
}

TEST_F(Shelves, SavedShelfContentsThatDoNotFitAreCutOrSkipped) {
    Cupboard* unit = scene.Unit(0);
    // Asks for 40 on a shelf whose layout for this product has 12 spots: 12 are placed and the cut
    // is logged once.
    unit->AddProducts(1, 40, 0);
    EXPECT_EQ(scene.ShelfOf(0, 0)->ProductsCount(), 12) << "cut to the layout's spots";
    EXPECT_EQ(log.Count("cut to fit"), 1);
    unit->AddProducts(1, 3, 9);
    EXPECT_EQ(log.Count("has no shelf 9"), 1);
    unit->AddProducts(99, 3, 3);
    EXPECT_FALSE(scene.ShelfOf(0, 3)->HasProducts()) << "an unknown product spawns nothing";
}

TEST(ShelfUnits, AUnitsShelvesSurviveASaveAndALaunch) {
    std::string saved;
    {
        // The inner scope ends the first scene before the second one starts, so only the saved
        // text passes between them.
        StoreScene first;
        Cardbox* box = first.Box(7, 3);  // chips: licence 1, still fine to stock
        for (int i = 0; i < 3; ++i) box->PlaceItem(first.ShelfOf(1, 3));
        // Takes one of the 12 cereals, so the second launch must show 11 and not the starter
        // stock.
        first.ShelfOf(0, 1)->RemoveLastProduct();
        first.env().SaveData(true);
        saved = first.saver().data.ToText();
    }
    StoreScene second(saved);
    EXPECT_EQ(second.market().GetCupboards().size(), 4u) << "no unit is added by its own save";
    EXPECT_EQ(second.ShelfOf(1, 3)->ProductsCount(), 3);
    EXPECT_EQ(second.ShelfOf(1, 3)->currentProductType, second.Product(7));
    EXPECT_EQ(second.ShelfOf(0, 1)->ProductsCount(), 11);
    int count = 0;
    second.saver().data.TryGet("Shelves", "Shelves", "ShelvesNumber", count);
    EXPECT_EQ(count, 4);
}

TEST_F(Shelves, ALongPressOnAShelfWithAnEmptyHandMovesItsUnit) {
    Shelf* shelf = scene.ShelfOf(1, 0);
    Cupboard* unit = scene.Unit(1);
    ASSERT_EQ(scene.hands().GetGrabbedObject(), nullptr);
    EXPECT_FALSE(shelf->CanBeInteracted(&scene.hands())) << "no focus without an open box of products";
    EXPECT_EQ(shelf->GetDefaultAction(&scene.hands())->actionType, ActionType::MOVE);
    // Steps 11 and 12 mark the border: the hint is withheld up to 11 and offered at 12.
    struct Case {
        int step;
        bool hint;
    } cases[] = {{0, false}, {11, false}, {12, true}};
    for (const Case& c : cases) {
        scene.saver().data.Set("PlayerData", "Player", "TutorialStep", c.step);
        EXPECT_EQ(shelf->ShouldDisplayLongClickInteractionHint(), c.hint) << c.step;
    }
    Cardbox* box = scene.Box(1, 2);
    box->OnInteractionAction(&scene.hands());
    shelf->HandleLongClick();
    EXPECT_EQ(scene.hands().GetGrabbedObject(), box) << "a full hand moves no furniture";
    EXPECT_FALSE(unit->grabbed);
    // Frees the hand, because the long press moves the unit only when nothing is held.
    scene.hands().PerformAction(ActionType::THROW);
    ASSERT_EQ(scene.hands().GetGrabbedObject(), nullptr);

    shelf->OnInteractionAction(&scene.hands());
    EXPECT_EQ(log.Count("Checking LONG CLICK"), 1);
    shelf->HandleLongClick();
    // Two lines, because the earlier press with a full hand was logged as well although it moved
    // nothing.
    EXPECT_EQ(log.Count("HANDLING LONG CLICK"), 2);
    EXPECT_EQ(scene.hands().GetGrabbedObject(), unit) << "the unit above the shelf is being moved";
    EXPECT_TRUE(unit->checkingStay);
    EXPECT_FALSE(scene.furniture().hasNewFurniture);
}

}  // namespace
