#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "game/core/ManagersScene.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "support/TempDir.h"

namespace {

enum class Slot { Missing, Valid, Unreadable, NoPlayer, NoPremium };

std::string SlotText(Slot s, int slot) {
    const std::string dollars = "\"Dollars\": " + std::to_string(10 * (slot + 1)) + ".0";
    switch (s) {
        case Slot::Valid:
            return SaveText(dollars + ", \"Premium\": 1, \"Checkouts\": 0, \"StoreLevel\": 0, \"DayNumber\": 3");
        case Slot::NoPremium:
            return SaveText(dollars + ", \"Checkouts\": 0, \"StoreLevel\": 0, \"DayNumber\": 3");
        case Slot::Unreadable:
            return "{\"PlayerData\": {\"Player\": {\"Dollars\": 1";
        case Slot::NoPlayer:
            return R"({"Shelves": {"Shelves": {"ShelvesNumber": 0}}})";
        case Slot::Missing:
            break;
    }
    return "";
}

struct LoadCase {
    const char* what;
    std::array<Slot, 4> slots;
    int storedLast;             // -1: no preference stored
    int loaded;                 // the slot whose model is loaded, -1: the initial save
    std::vector<int> invalid;   // slots found unusable, in the order tried
    int nextWrite;              // the slot the next write goes to
};

class DataSaverLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DataSaverLoad, LoadsTheNewestValidSlotOnce) {
    const LoadCase& c = GetParam();
    ManagersScene scene;
    for (int i = 0; i < 4; ++i)
        if (c.slots[static_cast<std::size_t>(i)] != Slot::Missing) scene.WriteSlot(i, SlotText(c.slots[static_cast<std::size_t>(i)], i));
    if (c.storedLast >= 0) engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, c.storedLast);
    int raised = 0;
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] { ++raised; });

    scene.Step();  // the game's start-up loads the save

    EXPECT_TRUE(scene.saver().IsDataLoaded());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(scene.saver().InvalidPathIndices(), c.invalid);
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), c.loaded < 0 ? 100.f : 10.f * static_cast<float>(c.loaded + 1));
    if (c.loaded < 0) {
        EXPECT_EQ(engine::PlayerPrefs::GetInt(DataSaver::LastSaveIndexKey, -1), 0);
        EXPECT_EQ(scene.ReadSlot(0), *engine::Resources::LoadText(DataSaver::InitialSaveResource));
    }

    const std::string before = scene.ReadSlot(c.nextWrite);
    scene.saver().SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataSaver::LastSaveIndexKey, -1), c.nextWrite);
    EXPECT_NE(scene.ReadSlot(c.nextWrite), before);
}

using S = Slot;
INSTANTIATE_TEST_SUITE_P(
    Scenarios, DataSaverLoad,
    ::testing::Values(
        LoadCase{"no slot at all: the initial save goes to slot 0", {S::Missing, S::Missing, S::Missing, S::Missing}, -1, -1, {}, 1},
        LoadCase{"the last slot is valid", {S::Valid, S::Valid, S::Valid, S::Valid}, 2, 2, {}, 3},
        LoadCase{"an unreadable newest slot falls back to the one before", {S::Valid, S::Valid, S::Unreadable, S::Missing}, 2, 1, {2}, 3},
        LoadCase{"missing slots are skipped newest first", {S::Valid, S::Missing, S::Missing, S::Valid}, 2, 0, {2, 1}, 3},
        LoadCase{"the fallback wraps from 0 to 3", {S::Unreadable, S::Missing, S::Missing, S::Valid}, 0, 3, {0}, 1},
        LoadCase{"no slot has the player's entry: four tries, then the initial save",
                 {S::NoPlayer, S::NoPlayer, S::NoPlayer, S::NoPlayer}, 0, -1, {0, 3, 2, 1}, 1},
        LoadCase{"a slot without Premium is valid", {S::Missing, S::NoPremium, S::Missing, S::Missing}, 1, 1, {}, 2},
        LoadCase{"a stored last slot outside 0-3 reads as 0", {S::Valid, S::Missing, S::Missing, S::Valid}, 7, 0, {}, 1},
        LoadCase{"a negative stored last slot reads as 0", {S::Unreadable, S::Missing, S::Valid, S::Missing}, -3, 2, {0, 3}, 1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DataSaverLoadDetails, ASlotWithoutPremiumGetsItAddedAsZero) {
    ManagersScene scene;
    scene.WriteSlot(0, SlotText(Slot::NoPremium, 0));
    scene.Step();
    EXPECT_EQ(scene.saver().GetPremium(), 0);
    int premium = -1;
    EXPECT_TRUE(scene.saver().data.TryGet("PlayerData", "Player", "Premium", premium));
}

TEST(DataSaverLoadDetails, AFailingListenerDoesNotMakeAGoodSlotInvalid) {
    ManagersScene scene;
    scene.WriteSlot(0, SlotText(Slot::Valid, 0));
    scene.WriteSlot(3, SlotText(Slot::Valid, 3));
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 3);
    int raised = 0;
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] {
        ++raised;
        throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(scene.saver().LoadData(false), std::runtime_error);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(scene.saver().IsDataLoaded());
    EXPECT_TRUE(scene.saver().InvalidPathIndices().empty());
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 40.f);
}

TEST(DataSaverLoadDetails, AMissingInitialSaveIsAPackagingErrorAndWritesNothing) {
    ManagersScene scene;
    scene.WriteSlot(1, SlotText(Slot::Unreadable, 1));
    TempDir emptyAssets;
    engine::Resources::SetAssetsRoot(emptyAssets.path());
    engine::LogCapture log;
    int raised = 0;
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] { ++raised; });
    scene.Step();
    engine::Resources::SetAssetsRoot({});

    EXPECT_TRUE(log.Contains("packaging error"));
    EXPECT_FALSE(scene.saver().IsDataLoaded());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(std::filesystem::exists(scene.dir / "supermarket_save"));
    scene.saver().SaveData();  // writes before a load are ignored
    EXPECT_FALSE(std::filesystem::exists(scene.dir / "supermarket_save_2"));
    EXPECT_EQ(scene.ReadSlot(1), SlotText(Slot::Unreadable, 1));
}

TEST(DataSaverLoadDetails, TenWritesRotateThroughTheFourSlots) {
    ManagersScene scene;
    scene.Step();
    ASSERT_EQ(DataSaver::GetLastSaveIndex(), 0);
    std::vector<int> written;
    for (int i = 0; i < 10; ++i) {
        scene.saver().IncreaseCheckouts();
        written.push_back(DataSaver::GetLastSaveIndex());
    }
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    // Each slot holds a full snapshot: the newest has all ten checkouts, the one before nine.
    SaveStore newest, older;
    ASSERT_TRUE(newest.LoadFromText(scene.ReadSlot(2)));
    ASSERT_TRUE(older.LoadFromText(scene.ReadSlot(1)));
    int n = 0;
    EXPECT_TRUE(newest.TryGet("PlayerData", "Player", "Checkouts", n));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(older.TryGet("PlayerData", "Player", "Checkouts", n));
    EXPECT_EQ(n, 9);
}

TEST(DataSaverLoadDetails, ClearSaveDeletesEverySlot) {
    ManagersScene scene;
    for (int i = 0; i < 4; ++i) scene.WriteSlot(i, SlotText(Slot::Valid, i));
    DataSaver::ClearSave();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::filesystem::exists(DataSaver::GetPath(i)));
}

}  // namespace
