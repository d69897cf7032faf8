/*
 * Checks the save model, which holds values by table, entry and value name and can be written to
 * JSON text and read back. Most tests start from one small player document and look at what reads,
 * writes and removals leave in the model. Others build a model in memory, pass it through ToText
 * and LoadFromText into a second store and compare the two. The rest feed in text that must be
 * refused, use named files on disk, or list the records of one type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/save/CardboxRecord.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/GymMachineRecord.h"
#include "game/core/save/SaveStore.h"
#include "game/core/save/SettingsRecord.h"
#include "game/core/save/ShelfRecord.h"
#include "game/core/save/WarehouseProductRecord.h"
#include "support/DataDirScope.h"

namespace {

// Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
// function that returns a store. Dollars has a fraction and Premium is whole, which the tests on
// reading one number kind as another depend on.
SaveStore StoreWithPlayer() {
    SaveStore s;
    EXPECT_TRUE(s.LoadFromText(R"({"PlayerData": {"Player": {"Dollars": 7.5, "Premium": 3}}})"));
    return s;
}

TEST(SaveStore, ReadOfAnAbsentValueAddsItsDefault) {
    SaveStore s = StoreWithPlayer();
    int premium = -1;
    ASSERT_TRUE(s.Get("PlayerData", "Player", "Premium", premium));
    EXPECT_EQ(premium, 3);

    // Each target starts with something other than the expected default, so a Get that returned
    // true without writing to it would be noticed: checkouts has to go from -1 to 0, and the list
    // from one element to none.
    int checkouts = -1;
    float dayTime = -1;
    bool flag = true;
    std::string text = "x";
    SaveStore::IntList list{1};
    SaveStore::StringMap map;
    map.Put("a", "b");
    SettingsRecord settings;
    settings.MusicOff = true;
    EXPECT_TRUE(s.Get("PlayerData", "Player", "Checkouts", checkouts));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "DayTime", dayTime));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "ShopOpened", flag));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "LastCloseTime", text));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "Licenses", list));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "ProductPrices", map));
    EXPECT_TRUE(s.Get("PlayerData", "Player", "Settings", settings));
    EXPECT_EQ(checkouts, 0);
    EXPECT_EQ(dayTime, 0.f);
    EXPECT_FALSE(flag);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(map.Empty());
    EXPECT_FALSE(settings.MusicOff);
    // The default of a record is not all zeros: its fields keep the values a new SettingsRecord
    // has, here a sensitivity of 1.
    EXPECT_EQ(settings.RotationSensitivity, 1.0f);

    // The defaults are now part of the model and of the file.
    int again = -1;
    // TryGet does not add a missing value, so its success shows that the earlier Get stored the 0
    // in the model.
    EXPECT_TRUE(s.TryGet("PlayerData", "Player", "Checkouts", again));
    EXPECT_NE(s.ToText().find("\"Settings\""), std::string::npos);
}

TEST(SaveStore, ReadsFromMissingTablesEntriesOrOtherTypesFail) {
    SaveStore s = StoreWithPlayer();
    int i = 0;
    // A default is filled in only when the table and the entry exist and the value is missing. A
    // missing table, a missing entry and a value of another kind all make Get return false.
    EXPECT_FALSE(s.Get("Shelves", "Shelves", "ShelvesNumber", i));
    EXPECT_FALSE(s.Get("PlayerData", "Nobody", "Premium", i));
    EXPECT_FALSE(s.Get("PlayerData", "Player", "Dollars", i));  // a float is not an integer
    std::string text;
    EXPECT_FALSE(s.Get("PlayerData", "Player", "Premium", text));
    EXPECT_FALSE(s.TableExists("Shelves"));  // a failed read adds nothing

    float f = 0;
    EXPECT_TRUE(s.Get("PlayerData", "Player", "Premium", f));  // a whole number reads as a float
    EXPECT_EQ(f, 3.f);
}

TEST(SaveStore, SetReplacesOnlyWhatExistsAddCreates) {
    SaveStore s = StoreWithPlayer();
    EXPECT_TRUE(s.Set("PlayerData", "Player", "Premium", 9));
    EXPECT_FALSE(s.Set("PlayerData", "Player", "GameRuns", 1));
    EXPECT_FALSE(s.Set("Orders", "Orders", "DoneOrders", 1));
    int v = 0;
    // TryGet is needed here: Get would add GameRuns with a default and return true, which would
    // hide whether the failed Set had created it.
    EXPECT_FALSE(s.TryGet("PlayerData", "Player", "GameRuns", v));

    // Neither the Orders table nor its entry exists yet, so Add has to create both on the way to
    // the value.
    s.Add("Orders", "OrdersList", "Order_0", CartEntry{});
    EXPECT_TRUE(s.EntryExists("Orders", "OrdersList"));
    EXPECT_EQ(s.ValuesOf("Orders", "OrdersList"), std::vector<std::string>{"Order_0"});
    EXPECT_TRUE(s.RemoveValue("Orders", "OrdersList", "Order_0"));
    // The entry has just lost its only value. Removing it must still succeed, so emptying an entry
    // does not remove the entry itself.
    EXPECT_TRUE(s.RemoveEntry("Orders", "OrdersList"));
    EXPECT_FALSE(s.EntryExists("Orders", "OrdersList"));
}

TEST(SaveStore, EveryValueTypeAndRecordSurvivesTheFileInOrder) {
    SaveStore s;
    // 0.1 has no exact binary form. The exact comparison after the reload holds only if enough
    // digits are written and the reader rounds them back to the same float. The value names are
    // added out of alphabetical order, so a model that sorted them would fail the order check.
    s.Add("T", "E", "float", 0.1f);
    s.Add("T", "E", "int", -42);
    s.Add("T", "E", "bool", true);
    // The inner quotes must be escaped on writing, or the text would end early and the whole
    // document would fail to load.
    s.Add("T", "E", "text", std::string("Dollars \"quoted\""));
    s.Add("T", "E", "list", SaveStore::IntList{3, 1, 2});
    SaveStore::StringMap prices;
    prices.Put("10", "2.5");
    prices.Put("2", "0.1");
    s.Add("T", "E", "map", prices);
    ShelfRecord shelf;
    shelf.FurnitureIndex = 4;
    shelf.FurnitureTypeId = 2;
    shelf.FurniturePosition = {1.5f, 0.f, -3.25f};
    shelf.FurnitureRotation = {0.f, 90.f, 0.f};
    shelf.Products = {{7, 12, 0}, {8, 3, 2}};
    s.Add("T", "E", "shelf", shelf);
    GymMachineRecord gym;
    // Only this field is changed. UsesCountToDirty stays at its default and is checked as 7 after
    // the reload, so untouched fields have to come through as well.
    gym.UsesCountToBroke = 3;
    s.Add("T", "E", "gym", gym);
    CardboxRecord box;
    box.ProductType = ProductType::Furniture;
    box.ProductsNumber = 1;
    s.Add("T", "E", "box", box);
    s.Add("A", "first", "x", 1);

    SaveStore back;
    ASSERT_TRUE(back.LoadFromText(s.ToText())) << back.LastError();
    EXPECT_EQ(back.ValuesOf("T", "E"), (std::vector<std::string>{"float", "int", "bool", "text", "list", "map", "shelf", "gym", "box"}));
    EXPECT_EQ(back.EntriesOf("A"), std::vector<std::string>{"first"});
    float f = 0;
    int i = 0;
    bool b = false;
    std::string t;
    SaveStore::IntList l;
    SaveStore::StringMap m;
    ShelfRecord sr;
    GymMachineRecord gr;
    CardboxRecord cr;
    // A failed read stops the test here, since the checks below would otherwise compare the
    // starting values of the targets.
    ASSERT_TRUE(back.Get("T", "E", "float", f) && back.Get("T", "E", "int", i) && back.Get("T", "E", "bool", b) &&
                back.Get("T", "E", "text", t) && back.Get("T", "E", "list", l) && back.Get("T", "E", "map", m) &&
                back.Get("T", "E", "shelf", sr) && back.Get("T", "E", "gym", gr) && back.Get("T", "E", "box", cr));
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(b);
    EXPECT_EQ(t, "Dollars \"quoted\"");
    EXPECT_EQ(l, (SaveStore::IntList{3, 1, 2}));
    EXPECT_EQ(m, prices);
    EXPECT_EQ(sr.FurnitureIndex, 4);
    EXPECT_EQ(sr.FurniturePosition, shelf.FurniturePosition);
    EXPECT_EQ(sr.Products, shelf.Products);
    EXPECT_EQ(gr.UsesCountToBroke, 3);
    EXPECT_EQ(gr.UsesCountToDirty, 7);
    EXPECT_EQ(cr.ProductType, ProductType::Furniture);
    // A shelf record is not a gym machine record, nor the other way round.
    GymMachineRecord wrong;
    EXPECT_FALSE(back.Get("T", "E", "shelf", wrong));
    // Floats are written in their short form.
    EXPECT_NE(s.ToText().find("0.1,"), std::string::npos);
}

// Each case loads into a store that already holds a player, so a failed load must also drop the
// old content. One bad value is enough to refuse the whole document. The large integer,
// 99999999999, is above the 32-bit limit of 2147483647 and must be refused, not wrapped.
TEST(SaveStore, UnreadableFilesLeaveAnEmptyModelAndTheErrorFlag) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not JSON", "{\"PlayerData\": {"},
        {"not an object", "[1, 2]"},
        {"entry not an object", R"({"PlayerData": {"Player": 5}})"},
        {"unknown record type", R"({"PlayerData": {"Player": {"Settings": {"$type": "std::filesystem::path"}}}})"},
        {"record field of the wrong kind", R"({"PlayerData": {"Player": {"Settings": {"$type": "SettingsRecord", "MusicOff": "yes"}}}})"},
        {"list of texts", R"({"PlayerData": {"Player": {"Licenses": ["a"]}}})"},
        {"integer too large", R"({"PlayerData": {"Player": {"Premium": 99999999999}}})"},
        {"null value", R"({"PlayerData": {"Player": {"Premium": null}}})"},
    };
    for (const Case& c : cases) {
        SaveStore s = StoreWithPlayer();
        EXPECT_FALSE(s.LoadFromText(c.text)) << c.what;
        EXPECT_TRUE(s.HasError()) << c.what;
        int i = 0;
        // With the old Player entry still in place this would read the earlier 3 and return true,
        // so the failure shows that nothing of the previous save was kept.
        EXPECT_FALSE(s.Get("PlayerData", "Player", "Premium", i)) << c.what;
        EXPECT_TRUE(s.LoadFromText("{}")) << c.what;  // the next load starts with a clear flag
        EXPECT_FALSE(s.HasError()) << c.what;
    }
}

TEST(SaveStore, LoadAndSaveUseTheNamedFileAndCallTheCallbackEveryTime) {
    // Has to exist before the first Save, because the save files go into its directory.
    DataDirScope dir;
    engine::LogCapture log;
    SaveStore s = StoreWithPlayer();
    s.SetFileName("slot");
    ASSERT_TRUE(s.Save());
    int calls = 0;
    SaveStore back;
    back.SetFileName("slot");
    back.SetLoadedCallback([&] { ++calls; });
    EXPECT_TRUE(back.Load());
    EXPECT_TRUE(back.IsLoaded());
    back.SetFileName("missing");
    EXPECT_FALSE(back.Load());
    EXPECT_TRUE(back.HasError());
    // The failed load counts too: one call for "slot" and one for "missing". A callback therefore
    // cannot take its being called as success.
    EXPECT_EQ(calls, 2);
}

TEST(SaveStore, WarehouseRecordsAreListedByExactType) {
    SaveStore s;
    WarehouseProductRecord a;
    a.ProductId = 1;
    s.Add("Warehouse", "WarehouseProducts", "Product_1", a);
    // A plain integer and a record of another type share the entry, and RecordsOf has to pass over
    // both without failing.
    s.Add("Warehouse", "WarehouseProducts", "Note", 5);
    s.Add("Warehouse", "WarehouseProducts", "Box", CardboxRecord{});
    auto lines = s.RecordsOf<WarehouseProductRecord>("Warehouse", "WarehouseProducts");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ProductId, 1);
}

}  // namespace

namespace {

TEST(SaveStoreText, StrictJsonIsRequiredAndTextsSurviveEscapes) {
    // Three entries carry no note: a JSON number needs a digit before its point, a raw tab must be
    // escaped inside a text, and 1e999 is beyond the range of a double.
    const char* refused[] = {
        R"({"A": {"B": {"x": 1,}}})",          // trailing comma
        R"({"A": {"B": {"x": 1}}} trailing)",  // text after the end
        R"({"A" {"B": {}}})",                  // missing colon
        R"({"A": {"B": {"x": .5}}})",
        R"({"A": {"B": {"x": "\ud800"}}})",    // lone surrogate
        R"({"A": {"B": {"x": "tab	inside"}}})",
        R"({"A": {"B": {"x": 1e999}}})",
        R"({"A": {"B": {"m": {"1": "a", "2": 5}}}})",  // a map holds only texts
    };
    for (const char* text : refused) {
        SaveStore s;
        EXPECT_FALSE(s.LoadFromText(text)) << text;
    }

    // Deep nesting in a field the reader skips is refused, not a stack overflow.
    std::string deep = R"({"A": {"B": {"r": {"$type": "SettingsRecord", "Future": )" + std::string(200, '[') + std::string(200, ']') + "}}}}";
    SaveStore nested;
    EXPECT_FALSE(nested.LoadFromText(deep));

    SaveStore s;
    ASSERT_TRUE(s.LoadFromText(
        R"({"A": {"B": {"t": "caf\u00e9 \ud83d\ude00 \"q\" \\ \/", "tiny": 1e-40, "neg": -0.0,
             "r": {"$type": "SettingsRecord", "MusicOff": true, "AddedLater": [1, {"x": null}]}}}})"))
        << s.LastError();
    std::string t;
    // The starting values are the ones the checks reject, zero for tiny and a positive number for
    // neg. The value 1e-40 lies below the smallest normal float, about 1.18e-38, and must not be
    // rounded down to zero.
    float tiny = 0, neg = 1;
    SettingsRecord r;
    ASSERT_TRUE(s.Get("A", "B", "t", t) && s.Get("A", "B", "tiny", tiny) && s.Get("A", "B", "neg", neg) && s.Get("A", "B", "r", r));
    EXPECT_EQ(t, "caf\xC3\xA9 \xF0\x9F\x98\x80 \"q\" \\ /");
    EXPECT_GT(tiny, 0.f);
    // Negative zero compares equal to zero, so only the sign bit can show that it was kept.
    EXPECT_TRUE(std::signbit(neg));
    EXPECT_TRUE(r.MusicOff);  // a field a newer save added is skipped
    SaveStore again;
    ASSERT_TRUE(again.LoadFromText(s.ToText())) << again.LastError();
    // Compares two written texts, not the input, whose escapes may be spelled differently. Saving
    // a loaded save again must not change it.
    EXPECT_EQ(again.ToText(), s.ToText());
}

}  // namespace
