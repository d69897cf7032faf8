/*
 * Exercises how DataSaver chooses, refuses and rotates its four save slots, using real files in a
 * scene's own folder. A table-driven test turns short slot descriptions into JSON, lets start-up
 * load them, then checks which model won, which slots were refused or kept aside and where the
 * next save lands. The dollar amount tells which slot a model came from. Slot files and the stored
 * last index must be in place before Step or LoadData, which read them. The single tests after the
 * table cover logging, a throwing listener, a missing initial save, rotation, old saves and
 * clean-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include "game/core/ManagersScene.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The kinds fail at different stages: Unreadable is broken JSON, while NoPlayer, NoPremium and
// EmptyPlayer parse but lack required values. The order of refusals in the table depends on that
// difference.
enum class Kind { Missing, Valid, Unreadable, NoPlayer, NoPremium, EmptyPlayer };

// One slot file before the run: what it holds and, for a valid one, its save counter (none: a save
// from before the counter existed).
struct Slot {
    Kind kind = Kind::Missing;
    std::optional<int> counter;
};
// Without an argument the slot has no counter, like an old save. Only valid slots take one, since
// SlotText ignores the counter of the other kinds.
Slot V(std::optional<int> counter = std::nullopt) { return {Kind::Valid, counter}; }
const Slot M{Kind::Missing, {}}, U{Kind::Unreadable, {}}, NP{Kind::NoPlayer, {}}, NoPremium{Kind::NoPremium, {}}, Empty{Kind::EmptyPlayer, {}};

// Each slot's dollars are 10 * (slot + 1), so the loaded model says which slot it came from.
std::string DollarsOf(int slot) { return "\"Dollars\": " + std::to_string(10 * (slot + 1)) + ".0"; }

std::string SlotText(const Slot& s, int slot) {
    switch (s.kind) {
        case Kind::Valid:
            // The counter goes in front of the dollars when there is one: V(7) in slot 1 gives
            // SaveCounter 7, then Dollars 20.0.
            return SaveText((s.counter ? "\"SaveCounter\": " + std::to_string(*s.counter) + ", " : std::string()) + DollarsOf(slot) +
                            ", \"Premium\": 1, \"DayNumber\": 3");
        // The other player values are present, so a refusal can only come from the absent Premium.
        case Kind::NoPremium:
            return R"({"PlayerData": {"Player": {)" + DollarsOf(slot) + R"(, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 3}}})";
        case Kind::EmptyPlayer:
            return R"({"PlayerData": {"Player": {}}, "Shelves": {"Shelves": {"ShelvesNumber": 0}}})";
        // The text stops with three objects still open, as a half-written file would.
        case Kind::Unreadable:
            return "{\"PlayerData\": {\"Player\": {\"Dollars\": 1";
        case Kind::NoPlayer:
            return R"({"Shelves": {"Shelves": {"ShelvesNumber": 0}}})";
        case Kind::Missing:
            break;
    }
    return "";
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns a set because only membership matters here; the order of refusals is checked separately
// through InvalidPathIndices.
std::set<int> KeptAside(const fs::path& dir) {
    std::set<int> out;
    for (int i = 0; i < 4; ++i)
        if (fs::exists(dir / (std::string(DataSaver::saveNames[static_cast<std::size_t>(i)]) + ".bad"))) out.insert(i);
    return out;
}

struct LoadCase {
    const char* what;
    std::array<Slot, 4> slots;
    int storedLast;            // -1: no preference stored
    // The offset keeps slot 0 apart from the initial save in slot 0: -1 means the initial save
    // went to slot 0, -2 to slot 1.
    int loaded;                // the slot whose model is loaded; for the initial save, -1 - the slot it went to
    std::vector<int> invalid;  // slots found unusable, in the order found
    std::set<int> keptAside;   // slots copied aside as <name>.bad
    int nextWrite;             // the slot the next write goes to
};

class DataSaverLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DataSaverLoad, LoadsTheNewestValidSlotAndKeepsRefusedOnesAside) {
    const LoadCase& c = GetParam();
    ManagersScene scene;
    for (int i = 0; i < 4; ++i)
        if (c.slots[static_cast<std::size_t>(i)].kind != Kind::Missing)
            scene.WriteSlot(i, SlotText(c.slots[static_cast<std::size_t>(i)], i));
    // Only -1 is held back. Values such as 7 and -3 are really stored, so the loader has to cope
    // with them; the table then expects its search to start at slot 0.
    if (c.storedLast != -1) engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, c.storedLast);
    int raised = 0;
    // Subscribed before Step, because the event is raised during the start-up load.
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] { ++raised; });

    scene.Step();  // the game's start-up loads the save

    EXPECT_TRUE(scene.saver().IsDataLoaded());
    // One load raises the event once, however many slots were refused on the way and even when the
    // initial save is used.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(scene.saver().InvalidPathIndices(), c.invalid);
    EXPECT_EQ(KeptAside(scene.dir.path()), c.keptAside);
    for (int i : c.keptAside)
        EXPECT_EQ(Slurp(scene.dir / (std::string(DataSaver::saveNames[static_cast<std::size_t>(i)]) + ".bad")),
                  SlotText(c.slots[static_cast<std::size_t>(i)], i));
    const bool initial = c.loaded < 0;
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), initial ? 100.f : 10.f * static_cast<float>(c.loaded + 1));
    if (initial) {
        const int target = -1 - c.loaded;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(DataSaver::LastSaveIndexKey, -1), target);
        EXPECT_EQ(scene.ReadSlot(target), *engine::Resources::LoadText(DataSaver::InitialSaveResource));
    }

    // Taken before saving, so the later comparison shows that this slot's file really changed and
    // not just the preference.
    const std::string before = scene.ReadSlot(c.nextWrite);
    scene.saver().SaveData();
    scene.saver().WaitForWrites();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataSaver::LastSaveIndexKey, -1), c.nextWrite);
    EXPECT_NE(scene.ReadSlot(c.nextWrite), before);
}

// Refusals come in two passes, each walking down from the stored slot with wrap-around: first
// files that are missing or unreadable, then those whose values fail to load. With 0 stored and
// {NP, M, U, NP} the walk is 0, 3, 2, 1, so 2 and 1 are listed first, then 0 and 3. An unusable
// stored slot keeps its place in the rotation: stored 2, loaded 1, next write 3. A winning counter
// moves the rotation instead: stored 0, loaded 1, next write 2.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, DataSaverLoad,
    ::testing::Values(
        LoadCase{"no slot at all: the initial save goes to slot 0", {M, M, M, M}, -1, -1, {}, {}, 1},
        LoadCase{"saves without a counter: the preferred slot", {V(), V(), V(), V()}, 2, 2, {}, {}, 3},
        LoadCase{"an unreadable preferred slot: the one before, and it keeps its turn", {V(), V(), U, M}, 2, 1, {2, 3}, {2}, 3},
        LoadCase{"missing slots are skipped", {V(), M, M, V()}, 2, 0, {2, 1}, {}, 3},
        LoadCase{"ties wrap from 0 to 3", {U, M, M, V()}, 0, 3, {0, 2, 1}, {0}, 1},
        LoadCase{"no slot has the player's entry: all kept aside, the initial save in slot 0", {NP, NP, NP, NP}, 0, -1,
                 {0, 3, 2, 1}, {0, 1, 2, 3}, 1},
        LoadCase{"an emptied player entry is refused while an older slot is good", {V(), Empty, M, M}, 1, 0, {3, 2, 1}, {1}, 2},
        LoadCase{"a slot without Premium is refused; the initial save takes a slot with no file", {M, NoPremium, M, M}, 1, -1,
                 {0, 3, 2, 1}, {1}, 1},
        LoadCase{"all unusable: the initial save goes where no file was", {NP, M, U, NP}, 0, -2, {2, 1, 0, 3}, {0, 2, 3}, 2},
        LoadCase{"the counter beats a preference a crash left behind", {V(5), V(7), V(6), M}, 0, 1, {3}, {}, 2},
        LoadCase{"a counted save beats older saves without one", {V(), V(1), V(), V()}, 3, 1, {}, {}, 2},
        LoadCase{"no preference: the counter alone", {V(2), V(4), V(3), V(1)}, -1, 1, {}, {}, 2},
        LoadCase{"a stored last slot outside 0-3 is not used", {V(), M, M, V()}, 7, 0, {2, 1}, {}, 1},
        LoadCase{"a negative stored last slot is not used", {U, M, V(), M}, -3, 2, {0, 3, 1}, {0}, 3}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DataSaverLoadDetails, ARefusedSlotIsLoggedWithItsReason) {
    ManagersScene scene;
    scene.WriteSlot(0, SlotText(V(), 0));
    scene.WriteSlot(1, SlotText(NoPremium, 1));
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 1);
    engine::LogCapture log;
    scene.Step();
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 10.f);
    EXPECT_EQ(log.Count("refused slot 1 (supermarket_save_1): PlayerData/Player/Premium is missing"), 1);
}

TEST(DataSaverLoadDetails, AFailingListenerDoesNotMakeAGoodSlotInvalid) {
    ManagersScene scene;
    scene.WriteSlot(0, SlotText(V(), 0));
    scene.WriteSlot(3, SlotText(V(), 3));
    engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 3);
    int raised = 0;
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] {
        ++raised;
        throw std::runtime_error("listener failed");
    });
    // LoadData is called directly so the listener's exception can be caught here. The model is
    // already in place when the event is raised, so the loader must not take the exception for a
    // damaged slot and fall back to slot 0.
    EXPECT_THROW(scene.saver().LoadData(false), std::runtime_error);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(scene.saver().IsDataLoaded());
    // Slots 2 and 1 are listed for having no file; slot 3 must not join them.
    EXPECT_EQ(scene.saver().InvalidPathIndices(), (std::vector<int>{2, 1}));
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 40.f);
}

TEST(DataSaverLoadDetails, AMissingInitialSaveIsAPackagingErrorAndWritesNothing) {
    ManagersScene scene;
    scene.WriteSlot(1, SlotText(U, 1));
    TempDir emptyAssets;
    // An empty assets folder makes the initial save impossible to find, and the single slot is
    // unreadable, so nothing can be loaded.
    engine::Resources::SetAssetsRoot(emptyAssets.path());
    engine::LogCapture log;
    int raised = 0;
    DataSaver::OnDataLoaded.Subscribe(&scene.saver(), [&] { ++raised; });
    scene.Step();
    // Reset before the checks, so later tests do not look for resources in the empty folder.
    engine::Resources::SetAssetsRoot({});

    EXPECT_TRUE(log.Contains("packaging error"));
    EXPECT_FALSE(scene.saver().IsDataLoaded());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(fs::exists(scene.dir / "supermarket_save"));
    scene.saver().SaveData();  // writes before a load are ignored
    scene.saver().WaitForWrites();
    EXPECT_FALSE(fs::exists(scene.dir / "supermarket_save_2"));
    EXPECT_EQ(scene.ReadSlot(1), SlotText(U, 1));
}

TEST(DataSaverLoadDetails, TenWritesRotateThroughTheFourSlotsAndCountUp) {
    ManagersScene scene;
    scene.Step();
    ASSERT_EQ(DataSaver::GetLastSaveIndex(), 0);
    std::vector<int> written;
    for (int i = 0; i < 10; ++i) {
        scene.saver().IncreaseCheckouts();
        written.push_back(DataSaver::GetLastSaveIndex());
    }
    // The initial save took slot 0, so write n lands in slot n % 4: the ninth in slot 1 and the
    // tenth in slot 2.
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    // Each slot holds a full snapshot: the newest has all ten checkouts, the one before nine.
    SaveStore newest, older;
    ASSERT_TRUE(newest.LoadFromText(scene.ReadSlot(2)));
    ASSERT_TRUE(older.LoadFromText(scene.ReadSlot(1)));
    int n = 0;
    EXPECT_TRUE(newest.TryGet("PlayerData", "Player", "Checkouts", n));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(newest.TryGet("PlayerData", "Player", "SaveCounter", n));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(older.TryGet("PlayerData", "Player", "Checkouts", n));
    EXPECT_EQ(n, 9);
    EXPECT_TRUE(older.TryGet("PlayerData", "Player", "SaveCounter", n));
    EXPECT_EQ(n, 9);
    // The counter opens the file, so a start reads it without parsing the rest.
    EXPECT_EQ(scene.ReadSlot(2).rfind("{\n\t\"PlayerData\": {\n\t\t\"Player\": {\n\t\t\t\"SaveCounter\": 10,", 0), 0u);
}

TEST(DataSaverLoadDetails, AnOldSaveWithoutACounterLoadsAndItsNextSaveIsTheNewest) {
    // Declared outside the block so the slot texts outlive the first scene and can be copied into
    // the second.
    std::array<std::string, 4> slots;
    {
        ManagersScene scene;
        for (int i = 0; i < 3; ++i) scene.WriteSlot(i, SlotText(V(), i));
        engine::PlayerPrefs::SetInt(DataSaver::LastSaveIndexKey, 2);
        scene.Step();
        EXPECT_FLOAT_EQ(scene.saver().GetDollars(), 30.f);
        EXPECT_EQ(scene.saver().SaveCounter(), 0);
        scene.saver().IncreaseDollars(5.f);  // into slot 3, counter 1
        scene.saver().WaitForWrites();
        for (int i = 0; i < 4; ++i) slots[static_cast<std::size_t>(i)] = scene.ReadSlot(i);
    }
    // A new data folder without the preference: the counter alone finds the newest save.
    ManagersScene next(false);
    // The scene was built with false, so the files are written before Load is called.
    for (int i = 0; i < 4; ++i) next.WriteSlot(i, slots[static_cast<std::size_t>(i)]);
    next.Load();
    next.Step();
    // 30 dollars from slot 2 plus 5. Slot 3 wins because counter 1 beats the three saves without
    // one.
    EXPECT_FLOAT_EQ(next.saver().GetDollars(), 35.f);
    EXPECT_EQ(next.saver().SaveCounter(), 1);
}

TEST(DataSaverLoadDetails, LeftOverTemporaryFilesAreRemovedAtStart) {
    ManagersScene scene;
    scene.WriteSlot(0, SlotText(V(), 0));
    const char* leftovers[] = {".supermarket_save_2.tmp-4242-7", ".prefs.json.tmp-17-0"};
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Step.
    for (const char* name : leftovers) std::ofstream(scene.dir / name) << "half a save";
    std::ofstream(scene.dir / ".not-a-temp-file") << "keep";
    // Resembles a leftover but has a letter where the others have a number, so clean-up must leave
    // it.
    std::ofstream(scene.dir / ".supermarket_save.tmp-x-1") << "keep";
    scene.Step();
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(scene.dir / name)) << name;
    EXPECT_TRUE(fs::exists(scene.dir / ".not-a-temp-file"));
    EXPECT_TRUE(fs::exists(scene.dir / ".supermarket_save.tmp-x-1"));
}

TEST(DataSaverLoadDetails, ClearSaveDeletesEverySlot) {
    ManagersScene scene;
    for (int i = 0; i < 4; ++i) scene.WriteSlot(i, SlotText(V(), i));
    // Static and called without a load, so deleting the slots does not depend on a loaded model.
    DataSaver::ClearSave();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(fs::exists(DataSaver::GetPath(i)));
}

}  // namespace
