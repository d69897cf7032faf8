#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/core/ManagersScene.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A good slot: its dollars say which it is, its counter how new it is (none below 0).
std::string GoodSlot(float dollars, int counter, const std::string& extraTables = "") {
    const std::string counterValue = counter < 0 ? std::string() : "\"SaveCounter\": " + std::to_string(counter) + ", ";
    return R"({"PlayerData": {"Player": {)" + counterValue + R"("Dollars": )" + std::to_string(dollars) +
           R"(, "Premium": 1, "Checkouts": 2, "StoreLevel": 0, "DayNumber": 3}},
        "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
        "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}})" +
           extraTables + "}";
}

std::string Random(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// An oversized slot: a good save padded past the cap with a long text.
std::string Oversized() {
    std::string pad(DataSaver::kMaxSlotBytes, 'a');
    return GoodSlot(99.f, 99, R"(, "Pad": {"Pad": {"Text": ")" + pad + "\"}}");
}

struct DamageCase {
    const char* what;
    std::function<std::string()> newest;  // the text of the newest slot (1)
    const char* reason;                   // a fragment of the logged refusal
    int goodCounter = 8;                  // the older good slot's counter (none below 0)
};

class DamagedSlot : public ::testing::TestWithParam<DamageCase> {};

// The newest slot is damaged, an older one is good: the good one loads, the damaged file is kept
// aside unchanged and the next save does not go over the good slot.
TEST_P(DamagedSlot, TheNewestGoodSlotLoadsAndTheDamagedOneIsKeptAside) {
    const DamageCase& c = GetParam();
    ManagersScene scene;
    const std::string damaged = c.newest();
    const std::string good = GoodSlot(20.f, c.goodCounter);
    scene.WriteSlot(0, good);
    scene.WriteSlot(1, damaged);
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 1);
    engine::LogCapture log;

    scene.Step();

    ASSERT_TRUE(scene.saver().IsDataLoaded());
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 20.f);
    EXPECT_TRUE(log.Contains("refused slot 1 (supermarket_save_1)")) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    EXPECT_EQ(Slurp(scene.dir / "supermarket_save_1.bad"), damaged);
    EXPECT_FALSE(fs::exists(scene.dir / "supermarket_save.bad"));

    scene.saver().IncreaseDollars(1.f);
    scene.saver().WaitForWrites();
    EXPECT_EQ(scene.ReadSlot(0), good) << "the good slot is not written over";
    EXPECT_NE(scene.ReadSlot(2).find("\"Dollars\": 21.0"), std::string::npos);
    EXPECT_GT(scene.saver().SaveCounter(), c.goodCounter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSlot,
    ::testing::Values(
        DamageCase{"truncated", [] { std::string s = GoodSlot(30.f, 9); return s.substr(0, s.size() / 2); }, "unreadable", 8},
        DamageCase{"empty", [] { return std::string(); }, "unreadable", 8},
        DamageCase{"random bytes", [] { return Random(4096, 7); }, "unreadable", 8},
        DamageCase{"a required value of the wrong type",
                   [] { return std::string(R"({"PlayerData": {"Player": {"SaveCounter": 9, "Dollars": "lots", "Premium": 1, "Checkouts": 2,
                          "StoreLevel": 0, "DayNumber": 3}}})"); },
                   "PlayerData/Player/Dollars is of the wrong type", 8},
        // As an older build left it: no counter on either slot, so the preference picks the
        // emptied one first.
        DamageCase{"an emptied player entry", [] { return std::string(R"({"PlayerData": {"Player": {}}})"); },
                   "PlayerData/Player/Dollars is missing", -1},
        DamageCase{"a record field of the wrong type",
                   [] { return GoodSlot(30.f, 9, R"(, "GymMachines": {"GymMachines": {"GymMachine_0": {"$type": "GymMachineRecord",
                          "FurnitureIndex": "zero"}}})"); },
                   "unreadable", 8},
        DamageCase{"nested arrays where a list of ids belongs",
                   [] { return GoodSlot(30.f, 9, R"(, "More": {"More": {"Licenses": [[[[[[1]]]]]]}})"); }, "unreadable", 8},
        DamageCase{"deeper nesting than a save has",
                   [] { return GoodSlot(30.f, 9, R"(, "More": {"More": {"Licenses": )" + std::string(200, '[') + std::string(200, ']') + "}}"); },
                   "unreadable", 8},
        DamageCase{"larger than any save", [] { return Oversized(); }, "bytes, more than the", 8}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return "Case" + std::to_string(info.index); });

// A count far beyond the records a slot holds does not hold up the start or get copied forward
// as a loop bound: the loaders follow the records that exist.
TEST(DamagedSlotCounts, HugeCountsLoadWhatIsThereAndAreLogged) {
    ManagersScene scene(false);
    scene.WriteSlot(0, R"({"PlayerData": {"Player": {"Dollars": 5.0, "Premium": 1, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 1}},
        "Shelves": {"Shelves": {"ShelvesNumber": 2147483647,
            "Shelf_0": {"$type": "ShelfRecord", "FurnitureIndex": 0, "FurnitureTypeId": 3},
            "Shelf_2": {"$type": "ShelfRecord", "FurnitureIndex": 2, "FurnitureTypeId": 4}}},
        "Cardboxes": {"Cardboxes": {"CardboxNumber": -5}},
        "Orders": {"Orders": {"CurrentOrders": 2147483647, "DoneOrders": 0},
                   "OrdersList": {"Order_1": {"$type": "CartEntry", "productId": 7, "amount": 2},
                                  "Order_0": {"$type": "CartEntry", "productId": 6, "amount": 1}}}})");
    scene.Load();
    engine::LogCapture log;
    scene.Step();
    ASSERT_TRUE(scene.saver().IsDataLoaded());

    std::vector<ShelfRecord> shelves = scene.saver().LoadShelves();
    ASSERT_EQ(shelves.size(), 2u);
    EXPECT_EQ(shelves[0].FurnitureTypeId, 3);
    EXPECT_EQ(shelves[1].FurnitureTypeId, 4);
    std::vector<CartEntry> orders = scene.saver().LoadOrders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].productId, 6);  // in id order, not file order
    EXPECT_EQ(orders[1].productId, 7);
    EXPECT_TRUE(scene.saver().LoadCardboxes().empty());
    EXPECT_TRUE(log.Contains("ShelvesNumber is 2147483647, more than a game holds"));
    EXPECT_TRUE(log.Contains("CardboxNumber is -5"));

    // A new shelf unit still gets an id without the count running over.
    ShelfRecord unit;
    unit.FurnitureIndex = -1;
    const int id = scene.saver().SaveShelf(unit, false);
    EXPECT_EQ(id, DataSaver::kMaxRecords);
    int count = 0;
    ASSERT_TRUE(scene.saver().data.TryGet("Shelves", "Shelves", "ShelvesNumber", count));
    EXPECT_EQ(count, DataSaver::kMaxRecords + 1);
}

struct PrefsCase {
    const char* what;
    std::optional<std::string> prefs;  // the preferences file before the start; none: no file
    bool keptAside;                    // the file is moved aside as prefs.json.bad at the next preferences write
};

class DamagedPreferences : public ::testing::TestWithParam<PrefsCase> {};

// Four good slots with counters; the preference cannot be trusted. The newest by counter loads
// and the next save goes after it.
TEST_P(DamagedPreferences, TheCounterAloneFindsTheNewestSlot) {
    const PrefsCase& c = GetParam();
    ManagersScene scene(false);
    const int counters[4] = {9, 12, 11, 10};
    for (int i = 0; i < 4; ++i) scene.WriteSlot(i, GoodSlot(10.f * static_cast<float>(i + 1), counters[i]));
    if (c.prefs) std::ofstream(scene.dir / "prefs.json") << *c.prefs;
    scene.Load();
    scene.Step();

    ASSERT_TRUE(scene.saver().IsDataLoaded()) << c.what;
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 20.f) << c.what;
    EXPECT_TRUE(scene.saver().InvalidPathIndices().empty()) << c.what;
    scene.saver().SaveData();
    scene.saver().OnApplicationFocus(false);  // the preferences file follows the save here
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataSaver::LastSaveIndexKey, -1), 2) << c.what;
    EXPECT_NE(scene.ReadSlot(2).find("\"SaveCounter\": 13"), std::string::npos) << c.what;
    EXPECT_EQ(fs::exists(scene.dir / "prefs.json.bad"), c.keptAside) << c.what;
    if (c.keptAside) {
        EXPECT_EQ(Slurp(scene.dir / "prefs.json.bad"), *c.prefs) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedPreferences,
    ::testing::Values(PrefsCase{"missing", std::nullopt, false}, PrefsCase{"empty", std::string(), true},
                      PrefsCase{"random bytes", Random(300, 3), true},
                      PrefsCase{"out of range", std::string(R"({"int": {"DataSaver.LastSaveIndexKey": 7}})"), false},
                      PrefsCase{"negative", std::string(R"({"int": {"DataSaver.LastSaveIndexKey": -1}})"), false},
                      PrefsCase{"a stale slot", std::string(R"({"int": {"DataSaver.LastSaveIndexKey": 0}})"), false},
                      PrefsCase{"a text where the slot belongs", std::string(R"({"int": {"DataSaver.LastSaveIndexKey": "1"}})"), true}),
    [](const ::testing::TestParamInfo<PrefsCase>& info) { return "Case" + std::to_string(info.index); });

// Every way the slot write can fail on the way: the newest save on disk stays the newest, the
// preference stays on it, one line says so, and nothing half-written is left.
class FailedWrite : public ::testing::TestWithParam<engine::Storage::WriteStep> {};

TEST_P(FailedWrite, KeepsTheNewestSlotAndThePreference) {
    const engine::Storage::WriteStep failAt = GetParam();
    std::array<std::string, 4> slots;
    {
        ManagersScene scene;
        scene.WriteSlot(0, GoodSlot(10.f, 4));
        scene.WriteSlot(3, GoodSlot(40.f, 3));
        engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 0);
        scene.Step();
        ASSERT_FLOAT_EQ(scene.saver().GetDollars(), 10.f);
        const std::string prefsBefore = Slurp(scene.dir / "prefs.json");

        engine::Storage::SetWriteHook([&](engine::Storage::WriteStep step, const fs::path& target) {
            return !(step == failAt && target.filename() == "supermarket_save_1");
        });
        engine::LogCapture log;
        scene.saver().IncreaseDollars(5.f);
        scene.saver().WaitForWrites();
        engine::Storage::SetWriteHook({});

        EXPECT_EQ(log.Count("was not written to slot 1"), 1);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_FALSE(fs::exists(scene.dir / "supermarket_save_1"));
        EXPECT_EQ(Slurp(scene.dir / "prefs.json"), prefsBefore);
        EXPECT_EQ(DataSaver::GetLastSaveIndex(), 0);
        for (const auto& e : fs::directory_iterator(scene.dir.path()))
            EXPECT_FALSE(engine::Storage::IsTempFileName(e.path().filename().string())) << e.path();

        // The disk has room again: the next save takes the slot that failed.
        scene.saver().IncreaseDollars(1.f);
        scene.saver().WaitForWrites();
        EXPECT_EQ(DataSaver::GetLastSaveIndex(), 1);
        for (int i = 0; i < 4; ++i) slots[static_cast<std::size_t>(i)] = scene.ReadSlot(i);
    }
    ManagersScene next(false);
    for (int i = 0; i < 4; ++i)
        if (!slots[static_cast<std::size_t>(i)].empty()) next.WriteSlot(i, slots[static_cast<std::size_t>(i)]);
    next.Load();
    next.Step();
    EXPECT_FLOAT_EQ(next.saver().GetDollars(), 16.f);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWrite,
                         ::testing::Values(engine::Storage::WriteStep::Open, engine::Storage::WriteStep::HalfWritten,
                                           engine::Storage::WriteStep::Written, engine::Storage::WriteStep::Flushed));

// The slot is written but the preference is not: the next start still loads that slot by its
// counter.
TEST(FailedWrite, ALostPreferenceLosesNoSave) {
    std::array<std::string, 4> slots;
    {
        ManagersScene scene;
        scene.WriteSlot(0, GoodSlot(10.f, 4));
        engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 0);
        scene.Step();
        engine::Storage::SetWriteHook(
            [](engine::Storage::WriteStep step, const fs::path& target) { return target.filename() != "prefs.json"; });
        engine::LogCapture log;
        scene.saver().IncreaseDollars(5.f);
        scene.saver().OnApplicationFocus(false);  // where the preference goes to the file
        engine::Storage::SetWriteHook({});
        EXPECT_TRUE(log.Contains("is in slot 1 but the last-slot preference was not updated"));
        for (int i = 0; i < 4; ++i) slots[static_cast<std::size_t>(i)] = scene.ReadSlot(i);
    }
    ManagersScene next(false);
    for (int i = 0; i < 4; ++i)
        if (!slots[static_cast<std::size_t>(i)].empty()) next.WriteSlot(i, slots[static_cast<std::size_t>(i)]);
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 0);
    next.Load();
    next.Step();
    EXPECT_FLOAT_EQ(next.saver().GetDollars(), 15.f);
}

}  // namespace

namespace {
// Saves leave the preferences file alone; losing focus and quitting put the last slot in it.
TEST(LastSlotPreference, ReachesTheFileOnFocusLossAndQuit) {
    ManagersScene scene;
    scene.WriteSlot(0, GoodSlot(10.f, 4));
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 0);
    scene.Step();
    const std::string prefsBefore = Slurp(scene.dir / "prefs.json");

    scene.saver().IncreaseDollars(1.f);
    scene.saver().IncreaseDollars(1.f);
    scene.saver().WaitForWrites();
    EXPECT_EQ(DataSaver::GetLastSaveIndex(), 2);
    EXPECT_EQ(Slurp(scene.dir / "prefs.json"), prefsBefore) << "a save does not rewrite the preferences";

    scene.saver().OnApplicationFocus(false);
    EXPECT_NE(Slurp(scene.dir / "prefs.json").find("\"DataSaver.LastSaveIndexKey\": 2"), std::string::npos);
    scene.saver().OnApplicationFocus(true);

    scene.saver().IncreaseDollars(1.f);
    scene.saver().OnDestroy();
    EXPECT_NE(Slurp(scene.dir / "prefs.json").find("\"DataSaver.LastSaveIndexKey\": 3"), std::string::npos);
}
}  // namespace
