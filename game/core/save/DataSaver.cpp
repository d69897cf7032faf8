/*
 * Keeps the whole game state in one in-memory document and rotates it through four slot files.
 * Loading scans the slots, tries the readable ones from the highest save counter down, and falls
 * back to the packed initial save. Getters read from the document; setters change it and then save
 * at once, mark it for the timed save in Update, or leave saving to the caller. SaveData numbers
 * the document, snapshots it and queues it for a writer thread, whose results are applied later by
 * CollectWriteResults. Until a load has succeeded, SaveData returns without doing anything.
 */
#include "game/core/save/DataSaver.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/text/Culture.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveNumber.h"
#include "game/store/Environment.h"
#include "game/store/OrdersManager.h"

ENGINE_REGISTER_COMPONENT(DataSaver);

namespace {
// These strings are the keys inside the save files. Changing one, even just its spelling, makes
// existing saves read that value as absent.
constexpr const char* kPlayerData = "PlayerData";
constexpr const char* kPlayer = "Player";

constexpr const char* kDollars = "Dollars";
constexpr const char* kPremium = "Premium";
constexpr const char* kCheckouts = "Checkouts";
constexpr const char* kStoreLevel = "StoreLevel";
constexpr const char* kDayTime = "DayTime";
constexpr const char* kDayNumber = "DayNumber";
constexpr const char* kLastCloseTime = "LastCloseTime";
constexpr const char* kGameRuns = "GameRuns";
constexpr const char* kTutorialStep = "TutorialStep";
constexpr const char* kSettings = "Settings";
constexpr const char* kProductPrices = "ProductPrices";
constexpr const char* kLicenses = "Licenses";
constexpr const char* kShopOpened = "ShopOpened";
constexpr const char* kStoreEnlargments = "StoreEnlargments";
constexpr const char* kFuelOrders = "FuelOrders";
constexpr const char* kFuelingWithoutHelp = "FuelingWithoutHelp";
constexpr const char* kFuelingHelp = "FuelingHelp";
constexpr const char* kWashingWithoutHelp = "WashingWithoutHelp";
constexpr const char* kWashingHelp = "WashingHelp";
constexpr const char* kGymMachinesUsePrices = "GymMachinesUsePrices";
constexpr const char* kFuelTypesPrices = "FuelTypesPrices";
constexpr const char* kCleaningFluidsPrices = "CleaningFluidsPrices";
constexpr const char* kGasPumpsUpgrades = "GasPumpsUpgrades";
constexpr const char* kFuelSupplyLicenses = "FuelSupplyLicenses";
constexpr const char* kGymMachineLicenses = "GymMachineLicenses";
constexpr const char* kCisterns = "Cisterns";
constexpr const char* kCleaningFluidsStates = "CleaningFluidsStates";
constexpr const char* kFuelDelivery = "FuelDelivery";
constexpr const char* kCleaningFluidDelivery = "CleaningFluidDelivery";
constexpr const char* kAdsRemoved = "AdsRemoved";
constexpr const char* kReviewAsks = "ReviewAsks";
// How many saves this game has written; the newest slot has the highest.
constexpr const char* kSaveCounter = "SaveCounter";

// Numbered records are stored under a prefix plus an id, so shelf 3 is "Shelf_3", and the stored
// count limits which ids are read back.
constexpr const char* kShelves = "Shelves";
constexpr const char* kShelvesNumber = "ShelvesNumber";
constexpr const char* kShelfPrefix = "Shelf_";
constexpr const char* kGymMachines = "GymMachines";
constexpr const char* kGymMachinesNumber = "GymMachinesNumber";
constexpr const char* kGymMachinePrefix = "GymMachine_";
constexpr const char* kCardboxes = "Cardboxes";
constexpr const char* kCardboxNumber = "CardboxNumber";
constexpr const char* kCardboxPrefix = "Cardbox_";
constexpr const char* kOrders = "Orders";
constexpr const char* kCurrentOrders = "CurrentOrders";
constexpr const char* kDoneOrders = "DoneOrders";
constexpr const char* kOrdersList = "OrdersList";
constexpr const char* kOrderPrefix = "Order_";
constexpr const char* kWarehouse = "Warehouse";
constexpr const char* kWarehouseProducts = "WarehouseProducts";
constexpr const char* kProductPrefix = "Product_";

// Close times are kept in the 64-bit date form of the game's first releases: 100 ns ticks since
// 0001-01-01 of the universal time, with the top bits marking a local time.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 on that scale: 719,162 days of 864,000,000,000 ticks each.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The low 62 bits hold the ticks and the top two the kind of time, so a stored value has to be
// masked before it is compared or subtracted.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
// 2^62, one more than the mask can hold. A tick count that went below zero shows up just under
// this value once masked, and subtracting the ceiling makes it negative again.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr std::int64_t kTicksPerDay = 86'400ll * kTicksPerSecond;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999ll;  // 9999-12-31 23:59:59.9999999

// Ids are written without padding, so each id has exactly one name; LoadNumbered compares against
// this to turn down other spellings.
std::string Name(const char* prefix, int id) { return prefix + std::to_string(id); }

// The decimal separator of the device's language, for texts older builds wrote with it.
const std::string& DeviceDecimalSeparator() { return engine::Culture::Current().DecimalSeparator(); }

void LogReadFailure(const char* table, const char* entry, const char* value) {
    engine::Log::Error(fmt::format("[DataSaver] cannot read {}/{}/{}", table, entry, value));
}
}  // namespace

void DataSaver::Reflect(engine::TypeBuilder<DataSaver>& t) { t.Field("saveTimeout", &DataSaver::saveTimeout); }

void DataSaver::Awake() { Singleton::Awake(); }

// ------------------------------------------------------------------------------------ slots ---

int DataSaver::GetLastSaveIndex() {
    // The preference moves when a save is on disk; a read after a save sees that save's slot.
    if (Instance) Instance->WaitForWrites();
    int index = engine::PlayerPrefs::GetInt(LastSaveIndexKey, 0);
    // Only this class writes the preference, always 0-3; anything else was edited by hand and
    // would send a load or a write past the four slots.
    if (index < 0 || index >= kSlots) {
        engine::Log::Warning(fmt::format("[DataSaver] stored last slot {} is not a slot; using 0", index));
        return 0;
    }
    return index;
}

void DataSaver::SetLastSaveIndex(int index) { engine::PlayerPrefs::SetInt(LastSaveIndexKey, index); }

std::string DataSaver::GetPath(int index) {
    // at() throws for an index outside the name table; a negative index becomes a huge size in the
    // cast and throws as well.
    return (std::filesystem::path(engine::Storage::PersistentDataPath()) / saveNames.at(static_cast<std::size_t>(index))).string();
}

// Removes the slot files only. Queued writes are finished first, because one landing after the
// removal would bring a file back. The document in memory is untouched, so a later SaveData writes
// it out again.
void DataSaver::ClearSave() {
    if (Instance) Instance->WaitForWrites();
    for (int i = 0; i < kSlots; ++i) {
        std::error_code ec;
        std::string path = GetPath(i);
        if (!std::filesystem::exists(path, ec)) continue;
        // remove also returns false, without an error, when the file is already gone, so only a
        // set error code is logged.
        if (!std::filesystem::remove(path, ec) && ec) engine::Log::Error(fmt::format("Exception catch: {}", ec.message()));
    }
}

// Works in three stages: look at every slot and rank it, try the ranked slots until one loads,
// then set the place of the next write or create a first save. With forceNew the slots are not
// looked at and the packed save is used directly.
void DataSaver::LoadData(bool forceNew) {
    WaitForWrites();  // a reload in the same run reads what was asked to be saved
    for (int i = 0; i < kSlots; ++i) saveFilePaths[static_cast<std::size_t>(i)] = GetPath(i);
    // Nothing of this run writes yet, so every temporary file here is a write a crash cut short.
    if (int removed = engine::Storage::RemoveLeftoverTempFiles(); removed > 0)
        engine::Log::Info(fmt::format("[DataSaver] removed {} temporary files of interrupted writes", removed));

    // Reset so that a second load in the same run ranks and numbers from the files alone.
    invalidPathIndices.clear();
    saveCounter = 0;
    // The preference only breaks ties between slots of the same save counter (saves written before
    // the counter existed); a missing or hand-edited one is simply not used.
    int preferred = -1;
    if (engine::PlayerPrefs::HasKey(LastSaveIndexKey)) {
        int stored = engine::PlayerPrefs::GetInt(LastSaveIndexKey, 0);
        if (stored >= 0 && stored < kSlots) preferred = stored;
        else engine::Log::Warning(fmt::format("[DataSaver] stored last slot {} is not a slot; ignoring it", stored));
    }
    // Without a usable preference slot 0 leads, which gives the order 0, 3, 2, 1.
    const int newestByPreference = preferred < 0 ? 0 : preferred;
    // Counts steps back through the rotation. Writes go 0, 1, 2, 3 and round again, so with slot 1
    // preferred the ranks 0 to 3 fall on slots 1, 0, 3 and 2.
    auto preferenceRank = [&](int slot) { return (newestByPreference - slot + kSlots) % kSlots; };

    std::array<SlotFile, kSlots> files;
    // When no slot file exists the scan is skipped and the entries of files keep their default
    // state, so InitialSaveSlot is told not to judge by them.
    bool anyExists = false;
    for (int i = 0; i < kSlots; ++i) {
        std::error_code ec;
        anyExists = anyExists || std::filesystem::exists(saveFilePaths[static_cast<std::size_t>(i)], ec);
    }

    // Every slot is looked at, newest by the preference first: its save counter says how new it is
    // and a file that cannot be read is kept aside now, before a later write can replace it.
    int loadedSlot = -1;
    if (!forceNew && anyExists) {
        std::vector<int> candidates;
        for (int k = 0; k < kSlots; ++k) {
            int i = (newestByPreference - k + kSlots) % kSlots;
            SlotFile& f = files[static_cast<std::size_t>(i)];
            ScanSlot(i, f);
            if (f.state == SlotFile::State::Missing) invalidPathIndices.push_back(i);
            else if (f.state == SlotFile::State::Unreadable) RefuseSlot(i, f.why);
            else {
                candidates.push_back(i);
                // The highest counter of all readable slots, not just of the one that loads. If
                // counter 12 is then refused and 11 loads, the next save is numbered 13 and still
                // ranks as the newest.
                saveCounter = std::max(saveCounter, f.counter);
            }
        }
        // Counters 7, 8, 5 and 6 in slots 0 to 3 give the order 1, 0, 3, 2. Equal counters, such
        // as the 0 of saves without one, fall back to the preference rank.
        std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
            const SlotFile& fa = files[static_cast<std::size_t>(a)];
            const SlotFile& fb = files[static_cast<std::size_t>(b)];
            if (fa.counter != fb.counter) return fa.counter > fb.counter;
            return preferenceRank(a) < preferenceRank(b);
        });
        for (int i : candidates) {
            loadTryIndex = i;
            std::string why;
            if (TryLoadSlot(i, files[static_cast<std::size_t>(i)], why)) {
                loadedSlot = i;
                break;
            }
            // Refused means the slot passed the scan but failed the full load. InitialSaveSlot
            // does not pick such a slot ahead of others as it does an Unreadable one, and the mark
            // makes preferredUnusable true below.
            files[static_cast<std::size_t>(i)].state = SlotFile::State::Refused;
            RefuseSlot(i, why);
        }
    }

    bool loaded = loadedSlot >= 0;
    if (loaded) {
        // The next write goes after the newest slot. The preference names it unless a crash came
        // between a slot write and the preference; a preferred slot that could not be used
        // keeps its place in the rotation, so the older good slots are not written over first.
        const bool preferredUnusable =
            preferred >= 0 && files[static_cast<std::size_t>(preferred)].state != SlotFile::State::Readable;
        // If the preference says 1 but slot 2 is newer and loads, this gives 2 and the next save
        // goes to slot 3. If the preferred slot is 3 and was refused, this gives 3 whichever slot
        // loaded, and the next save goes to slot 0.
        lastSlot = preferredUnusable ? preferred : loadedSlot;
        lastWrittenSlot = lastSlot;
    } else {
        // If this fails too, loaded stays false, no listener is told, and nothing from this load
        // is announced as ready.
        loaded = CreateInitialSave(InitialSaveSlot(files, forceNew || !anyExists));
    }
    // Raised outside the slot checks: a listener that fails cannot make a good slot "invalid".
    if (loaded) OnDatabaseLoaded();
}

void DataSaver::ScanSlot(int index, SlotFile& f) {
    // A save of this build starts with its counter, so the first few kB say how new a slot is; the
    // whole file is read only for the slot that is loaded, or for an older save without a counter.
    constexpr std::size_t kHeadBytes = 4096;
    const std::string& path = saveFilePaths[static_cast<std::size_t>(index)];
    std::string why;
    std::uint64_t size = 0;
    engine::Storage::ReadResult read = engine::Storage::ReadFileHead(path, f.text, kHeadBytes, size, &why);
    // The full size comes back with the head, so a file over the limit is turned down without
    // reading the rest of it.
    if (read == engine::Storage::ReadResult::Ok && size > kMaxSlotBytes) {
        read = engine::Storage::ReadResult::TooLarge;
        why = fmt::format("{} bytes, more than the {} a save may hold", size, kMaxSlotBytes);
    }
    bool found = false;
    int counter = 0;
    if (read == engine::Storage::ReadResult::Ok) {
        // A 3,000-byte file fits in the head and is complete; a 5,000-byte one is not, and
        // TryLoadSlot will read it in full if it becomes the one to load.
        f.complete = f.text.size() == size;
        std::string peekWhy;
        // Two outcomes lead in here: the peek failed, or it worked but met no counter. On a
        // cut-off head neither is conclusive, so the whole file is read before the slot is judged.
        if (!SaveStore::PeekInt(f.text, kPlayerData, kPlayer, kSaveCounter, counter, found, &peekWhy) || !found) {
            // Not in the head (or the head ends mid-value): look at the whole file.
            if (!f.complete) {
                read = engine::Storage::ReadFileCapped(path, f.text, kMaxSlotBytes, &why);
                f.complete = true;
                if (read == engine::Storage::ReadResult::Ok &&
                    !SaveStore::PeekInt(f.text, kPlayerData, kPlayer, kSaveCounter, counter, found, &peekWhy)) {
                    f.state = SlotFile::State::Unreadable;
                    f.why = "unreadable: " + peekWhy;
                    return;
                }
            } else if (!found && !peekWhy.empty()) {
                // The head was the whole file, so a peek that gave a reason is final. With no
                // reason the text is taken as a save that simply has no counter, and it stays a
                // candidate.
                f.state = SlotFile::State::Unreadable;
                f.why = "unreadable: " + peekWhy;
                return;
            }
        }
    }
    // Judged after both reads, so a Missing or Failed result from the full read counts just like
    // one from the head.
    switch (read) {
        case engine::Storage::ReadResult::Missing:
            f.state = SlotFile::State::Missing;
            return;
        case engine::Storage::ReadResult::TooLarge:
        case engine::Storage::ReadResult::Failed:
            f.state = SlotFile::State::Unreadable;
            f.why = why;
            return;
        case engine::Storage::ReadResult::Ok:
            break;
    }
    f.state = SlotFile::State::Readable;
    // A negative stored counter is raised to 0, which ranks it with the oldest saves.
    f.counter = found ? std::max(0, counter) : 0;  // saves from before the counter count as the oldest
}

// Works directly on the shared document: each attempt clears what the previous one left, and the
// content of a refused slot stays there until another attempt or the initial save replaces it.
// Returns true only if the text parses and IsValidModel accepts it.
bool DataSaver::TryLoadSlot(int index, SlotFile& f, std::string& why) {
    if (!f.complete) {
        std::string readWhy;
        if (engine::Storage::ReadFileCapped(saveFilePaths[static_cast<std::size_t>(index)], f.text, kMaxSlotBytes, &readWhy) !=
            engine::Storage::ReadResult::Ok) {
            why = readWhy;
            return false;
        }
        f.complete = true;
    }
    data.SetFileName(saveNames[static_cast<std::size_t>(index)]);
    data.ClearLoaded();
    if (!data.LoadFromText(f.text)) {
        why = "unreadable: " + data.LastError();
        return false;
    }
    // clear alone keeps the string's capacity; shrink_to_fit asks for the memory back, as the
    // parsed document has taken the text's place.
    f.text.clear();
    f.text.shrink_to_fit();
    return IsValidModel(&why);
}

// Copies the file instead of moving it, so the slot itself keeps its place in the rotation until a
// later save overwrites it. Each slot has one ".bad" file, and a newer refusal replaces the older
// copy. A failed copy is logged and loading goes on.
void DataSaver::RefuseSlot(int index, const std::string& why) {
    invalidPathIndices.push_back(index);
    const std::string& path = saveFilePaths[static_cast<std::size_t>(index)];
    const std::string aside = path + ".bad";
    std::error_code ec;
    std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        engine::Log::Error(fmt::format("[DataSaver] refused slot {} ({}): {}; it could not be kept aside: {}", index,
                                       saveNames[static_cast<std::size_t>(index)], why, ec.message()));
    else
        engine::Log::Warning(fmt::format("[DataSaver] refused slot {} ({}): {}; kept as {}.bad", index,
                                         saveNames[static_cast<std::size_t>(index)], why, saveNames[static_cast<std::size_t>(index)]));
}

// Picks the slot where the packed save destroys the least: a missing one, then an unreadable one,
// then slot 0. With slot 0 refused, slot 1 unreadable and slot 3 missing, the answer is 3.
int DataSaver::InitialSaveSlot(const std::array<SlotFile, kSlots>& files, bool nothingScanned) {
    if (nothingScanned) return 0;
    // A slot with no file loses nothing; one whose file could not be read is kept aside already.
    for (int i = 0; i < kSlots; ++i)
        if (files[static_cast<std::size_t>(i)].state == SlotFile::State::Missing) return i;
    for (int i = 0; i < kSlots; ++i)
        if (files[static_cast<std::size_t>(i)].state == SlotFile::State::Unreadable) return i;
    return 0;
}

bool DataSaver::IsValidModel(std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!data.EntryExists(kPlayerData, kPlayer)) return fail("no PlayerData/Player entry");
    // Present and of their type: a read would add a missing one as 0, and an emptied slot would
    // then start the player over while good older slots exist.
    auto require = [&](const char* name, auto probe) {
        if (data.TryGet(kPlayerData, kPlayer, name, probe)) return true;
        // Reached only on failure: the entry's value names tell an absent value from one stored
        // with another type, so the log can say which it was.
        const auto names = data.ValuesOf(kPlayerData, kPlayer);
        const bool present = std::find(names.begin(), names.end(), name) != names.end();
        return fail(fmt::format("PlayerData/Player/{} is {}", name, present ? "of the wrong type" : "missing"));
    };
    // The second argument only selects the type to test, 0.f for a float and 0 for an int; its
    // value is thrown away. The chain stops at the first failure, so why holds that one's reason.
    return require(kDollars, 0.f) && require(kPremium, 0) && require(kCheckouts, 0) && require(kStoreLevel, 0) &&
           require(kDayNumber, 0);
}

// Returns true once the packed save is the current document, even if it could not be written to
// disk. On false the document is what it was before the call.
bool DataSaver::CreateInitialSave(int slot) {
    std::optional<std::string> text = engine::Resources::LoadText(InitialSaveResource);
    // The packed save is part of the game: without it there is nothing sound to start from, so
    // the run stops here (nothing is loaded and nothing gets written over the player's slots).
    if (!text) {
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" is missing from the game's assets",
                                       InitialSaveResource));
        return false;
    }
    SaveStore packed;
    packed.SetFileName(saveNames[static_cast<std::size_t>(slot)]);
    if (!packed.LoadFromText(*text)) {
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" is unreadable: {}", InitialSaveResource,
                                       packed.LastError()));
        return false;
    }
    // IsValidModel checks the member document, so the packed save is swapped in for the check and
    // swapped back out if it is refused.
    std::swap(data, packed);
    std::string why;
    if (!IsValidModel(&why)) {
        std::swap(data, packed);
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" is refused: {}", InitialSaveResource, why));
        return false;
    }
    data.SetFileName(saveNames[static_cast<std::size_t>(slot)]);
    loadTryIndex = slot;
    // Both slot markers point at the new save, so the next SaveData moves on to the following slot
    // whether or not the write below succeeds.
    lastSlot = slot;
    lastWrittenSlot = slot;
    // The slot first, then the preference that names it.
    if (engine::Storage::WriteFileAtomicQuiet(GetPath(slot), *text, &why)) SetLastSaveIndex(slot);
    else engine::Log::Error(fmt::format("[DataSaver] could not write the initial save to slot {} ({}); playing on from memory", slot, why));
    return true;
}

void DataSaver::OnDatabaseLoaded() {
    engine::Log::Info("[DataSaver] OnDatabaseLoaded DataReady");
    // Set before the listeners run, so a save that one of them asks for is not dropped by
    // SaveData.
    dataLoaded = true;
    OnDataLoaded.Invoke();
}

// Queues the current document for the slot after the last one used. While the game has focus it
// returns before the file is on disk, so a failed write only becomes known in CollectWriteResults.
void DataSaver::SaveData() {
    if (!dataLoaded) return;
    if (heldWrites > 0) {
        // The request is remembered, and the outermost OneWrite makes a single save for all the
        // calls held back during its life.
        heldSave = true;
        return;
    }
    // After slot 3 comes slot 0, so each write replaces the slot used longest ago in the rotation
    // and leaves the other three alone.
    int next = lastSlot + 1;
    if (next >= kSlots) next = 0;
    // Stops at the largest int instead of overflowing. From there on new saves share one counter
    // and the preference decides between them.
    if (saveCounter < std::numeric_limits<int>::max()) ++saveCounter;
    // First in the file, so the next start reads how new every slot is without parsing it all.
    data.PutFirst(kPlayerData, kPlayer, kSaveCounter, saveCounter);
    data.SetFileName(saveNames[static_cast<std::size_t>(next)]);
    // An immediate save also covers changes waiting for the timed one, so the mark is cleared here
    // and not only in Update.
    needSave = false;
    engine::Log::Info(fmt::format("Saving data : {} at index: {}, fileName: {}", engine::Time::realtimeSinceStartup, next,
                                  saveNames[static_cast<std::size_t>(next)]));
    // The frame only takes a snapshot; the writer thread puts it on disk, slot file first and the
    // preference after it.
    if (!writer.writer) writer.writer = std::make_unique<SaveFileWriter>();
    SaveFileWriter::Job job;
    job.slot = next;
    job.counter = saveCounter;
    job.path = GetPath(next);
    job.preferenceKey = LastSaveIndexKey;
    // Taken after the counter went into the document, so the number in the file agrees with
    // job.counter.
    job.snapshot = data.TakeSnapshot();
    writer.writer->Submit(std::move(job));
    // Moves on before the write is confirmed, so that another save queued meanwhile takes the
    // following slot. CollectWriteResults may move it back after a failure.
    lastSlot = next;
    // The focus handler waited only for the saves queued up to that moment, so one made afterwards
    // has to wait for itself.
    if (focusLost) WaitUntilOnDisk();
}

// Holds saves back for as long as the object lives. Scopes may nest, since heldWrites counts them,
// and without a DataSaver the object does nothing.
DataSaver::OneWrite::OneWrite() : saver_(DataSaver::Instance) {
    if (saver_) ++saver_->heldWrites;
}

DataSaver::OneWrite::~OneWrite() {
    // The saver may have been destroyed or replaced during the scope; the pointer is followed only
    // while it is still the current instance.
    if (!saver_ || DataSaver::Instance.Get() != saver_) return;
    // With two nested scopes the count goes from 2 to 1 to 0. The inner end does nothing, and the
    // outer one saves only if a save was asked for in between.
    if (--saver_->heldWrites > 0 || !saver_->heldSave) return;
    saver_->heldSave = false;
    saver_->SaveData();
}

// Blocks until the writer is idle and then applies its results, so lastSlot and lastWrittenSlot
// are settled when this returns.
void DataSaver::WaitForWrites() {
    if (!writer.writer) return;
    writer.writer->WaitIdle();
    CollectWriteResults();
}

// Applies finished writes to the slot markers. lastSlot is where a save was last sent and
// lastWrittenSlot where one last succeeded; they differ while a write is under way or after one
// has failed.
void DataSaver::CollectWriteResults() {
    if (!writer.writer) return;
    for (const SaveFileWriter::Result& r : writer.writer->TakeResults()) {
        if (r.written) {
            lastWrittenSlot = r.slot;
            lastWrittenCounter = r.counter;
            continue;
        }
        // Say slot 1 was written and the save to slot 2 fails: lastSlot goes back from 2 to 1, and
        // the next save tries slot 2 again. If a save to slot 3 was already queued, lastSlot is 3
        // and stays there.
        engine::Log::Error(fmt::format("[DataSaver] save {} was not written to slot {} ({}); the last slot stays {}", r.counter, r.slot,
                                       r.why, lastWrittenSlot));
        // With nothing queued behind it the next save takes the failed slot again, so the older
        // slots keep their saves while the disk is full.
        if (lastSlot == r.slot && writer.writer->Pending() == 0) lastSlot = lastWrittenSlot;
    }
}

// Keeps the order of a normal save, slot file first and preference second. A preference that
// cannot be flushed is only worth a warning, because the next start ranks the slots by their
// counters.
void DataSaver::WaitUntilOnDisk() {
    WaitForWrites();
    std::string why;
    if (!engine::PlayerPrefs::SaveQuiet(why))
        engine::Log::Warning(fmt::format("[DataSaver] save {} is in slot {} but the last-slot preference was not updated ({})",
                                         lastWrittenCounter, lastWrittenSlot, why));
}

void DataSaver::OnApplicationFocus(bool hasFocus) {
    // Set before waiting and kept until focus returns, so that SaveData also blocks for saves made
    // in the meantime.
    focusLost = !hasFocus;
    if (focusLost) WaitUntilOnDisk();
}

void DataSaver::OnDestroy() {
    // The wait comes before the writer is released, so the results of the last saves are still
    // collected and logged.
    WaitUntilOnDisk();
    writer.writer.reset();
}

void DataSaver::Update() {
    // Runs before the early returns, so a failed write has corrected lastSlot before the next save
    // chooses its slot.
    CollectWriteResults();
    // needSave stays set through an early return, so the save is postponed and not lost. With a
    // timeout of 5 and a last timed save at 100, a change marked at 102 is saved in the first
    // frame at 105 or later.
    if (!needSave || engine::Time::time - lastSaveTime < saveTimeout) return;
    // Until the loaded save has rebuilt the store, the furniture, boxes and orders in the scene
    // are not the player's yet; saving them now would write an empty store over the real one.
    if (GameManager* gm = GameManager::Instance; gm && !gm->IsWorldInitialized()) return;
    // These two run before SaveData below, so that what they store is part of this save's
    // snapshot.
    if (OrdersManager* om = OrdersManager::Instance) om->SaveData(false);
    if (Environment* env = Environment::Instance) env->SaveData(false);
    lastSaveTime = engine::Time::time;
    SaveData();
}

// ------------------------------------------------------------------------------------ helpers --

template <class T>
T DataSaver::ReadPlayer(const char* value) {
    // A failed read is logged and gives an empty T (0, false, an empty text or list). A fresh T{}
    // is returned there, so nothing the failed read may have left in v gets out.
    T v{};
    if (!data.Get(kPlayerData, kPlayer, value, v)) {
        LogReadFailure(kPlayerData, kPlayer, value);
        return T{};
    }
    return v;
}

// Set handles a value that exists and Add one that does not yet. Neither starts a save, so each
// caller decides when the change goes to disk.
template <class T>
void DataSaver::StorePlayer(const char* value, const T& v) {
    if (!data.Set(kPlayerData, kPlayer, value, v)) data.Add(kPlayerData, kPlayer, value, v);
}

int DataSaver::ReadCount(const char* table, const char* entry, const char* value) {
    int n = 0;
    if (!data.Get(table, entry, value, n)) LogReadFailure(table, entry, value);
    return n;
}

// A counter that cannot be read counts as 0, so its first increase stores 1.
void DataSaver::IncreaseCounter(const char* value, bool writeNow) {
    StorePlayer(value, ReadPlayer<int>(value) + 1);
    if (writeNow) SaveData();
}

// With force the change is queued for disk now; otherwise it waits for the timed save, and several
// changes within one interval share a single write.
void DataSaver::ApplyPolicy(bool force) {
    if (force) SaveData();
    else MarkForSave();
}

// -------------------------------------------------------------------- money and counters ---

float DataSaver::GetDollars() { return ReadPlayer<float>(kDollars); }
// Having exactly the price is enough.
bool DataSaver::HasEnoughMoney(float value) { return value <= GetDollars(); }

void DataSaver::IncreaseDollars(float amount) {
    // The floor matters for negative amounts: a balance of 20 with -50 added is stored as 0.
    StorePlayer(kDollars, std::max(0.f, GetDollars() + amount));
    SaveData();
}

// Spending more than the balance stores 0 without telling the caller: 30 minus 45 gives 0. A
// caller that must refuse the purchase has to ask HasEnoughMoney first.
void DataSaver::DecreaseDollars(float amount) {
    float v = GetDollars() - amount;
    StorePlayer(kDollars, v <= 0.f ? 0.f : v);
    SaveData();
}

int DataSaver::GetPremium() { return ReadPlayer<int>(kPremium); }

void DataSaver::IncreasePremium(int amount) {
    StorePlayer(kPremium, GetPremium() + amount);
    SaveData();
}

void DataSaver::DecreasePremium(int amount) {
    int v = GetPremium() - amount;
    StorePlayer(kPremium, v < 0 ? 0 : v);
    SaveData();
}

int DataSaver::GetCheckouts() { return ReadPlayer<int>(kCheckouts); }
void DataSaver::IncreaseCheckouts() { IncreaseCounter(kCheckouts, true); }
int DataSaver::GetStoreLevel() { return ReadPlayer<int>(kStoreLevel); }
void DataSaver::IncreaseStoreLevel() { IncreaseCounter(kStoreLevel, true); }
int DataSaver::GetGameRuns() { return ReadPlayer<int>(kGameRuns); }
void DataSaver::IncreaseGameRuns() { IncreaseCounter(kGameRuns, true); }
int DataSaver::GetTutorialStep() { return ReadPlayer<int>(kTutorialStep); }
void DataSaver::IncreaseTutorialStep() { IncreaseCounter(kTutorialStep, true); }
int DataSaver::GetStoreEnlargements() { return ReadPlayer<int>(kStoreEnlargments); }
void DataSaver::IncreaseStoreEnlargements() { IncreaseCounter(kStoreEnlargments, true); }
int DataSaver::GetFuelOrders() { return ReadPlayer<int>(kFuelOrders); }
void DataSaver::IncreaseFuelOrders() { IncreaseCounter(kFuelOrders, true); }
int DataSaver::GetFuelingWithoutHelp() { return ReadPlayer<int>(kFuelingWithoutHelp); }
void DataSaver::IncreaseFuelingWithoutHelp() { IncreaseCounter(kFuelingWithoutHelp, true); }
int DataSaver::GetFuelingHelp() { return ReadPlayer<int>(kFuelingHelp); }
void DataSaver::IncreaseFuelingHelp() { IncreaseCounter(kFuelingHelp, true); }
int DataSaver::GetWashingWithoutHelp() { return ReadPlayer<int>(kWashingWithoutHelp); }
void DataSaver::IncreaseWashingWithoutHelp() { IncreaseCounter(kWashingWithoutHelp, true); }
int DataSaver::GetWashingHelp() { return ReadPlayer<int>(kWashingHelp); }
void DataSaver::IncreaseWashingHelp() { IncreaseCounter(kWashingHelp, true); }
int DataSaver::GetReviewAsks() { return ReadPlayer<int>(kReviewAsks); }
// The one counter here that starts no save; its new value goes to disk with the next save made for
// another reason.
void DataSaver::IncreaseReviewAsks() { IncreaseCounter(kReviewAsks, false); }

// ---------------------------------------------------------------- clock and close time ---

float DataSaver::GetDayTime() { return ReadPlayer<float>(kDayTime); }
// Like SetDayNumber, this changes only the document, and the value reaches the disk with the next
// save.
void DataSaver::SetDayTime(float time) { StorePlayer(kDayTime, time); }
int DataSaver::GetDayNumber() { return ReadPlayer<int>(kDayNumber); }
void DataSaver::SetDayNumber(int day) { StorePlayer(kDayNumber, day); }

void DataSaver::SaveExitTime() { SaveExitTime(Clock::now()); }

void DataSaver::SaveExitTime(Clock::time_point when) {
    // Rescales the time to 100 ns ticks and moves its zero from 1970 to year 1: one second after
    // the Unix epoch becomes 621,355,968,010,000,000.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(when.time_since_epoch())
                     .count() +
                 kUnixEpochTicks;
    // With the top bit set the signed value is negative, so the stored text starts with a minus
    // sign. GetLastCloseTime casts back to unsigned before it masks.
    std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalMask;
    StorePlayer(kLastCloseTime, std::to_string(static_cast<std::int64_t>(bits)));
}

// A missing, malformed or out-of-range time gives the current time, so the caller sees practically
// no time away and not a huge span.
DataSaver::Clock::time_point DataSaver::GetLastCloseTime() {
    const auto now = Clock::now();
    std::string text = ReadPlayer<std::string>(kLastCloseTime);
    if (text.empty()) return now;
    std::int64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number: "123x" parses as 123 but stops before the end and is
    // refused.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return now;
    // The stored ticks are universal time whatever the kind bits say, so the time away is an
    // exact difference of instants: a daylight-saving change while away does not add an hour.
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Within one day of the ceiling the ticks are taken as a count that wrapped below zero.
    // Subtracting makes them negative again, and the range test that follows then refuses them.
    if ((bits & kLocalMask) != 0 && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    if (ticks < 0 || ticks > kMaxTicks) return now;
    auto sinceEpoch = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>(ticks - kUnixEpochTicks);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceEpoch));
}

// ----------------------------------------------------------------------------- settings ---

SettingsRecord DataSaver::GetSettings() { return ReadPlayer<SettingsRecord>(kSettings); }
// The setters below read the whole record, change one member and store it back through here, which
// keeps the other settings. No save is started.
void DataSaver::StoreSettings(const SettingsRecord& s) { StorePlayer(kSettings, s); }

bool DataSaver::HasMusicOff() { return GetSettings().MusicOff; }
bool DataSaver::HasSoundOff() { return GetSettings().SfxOff; }
bool DataSaver::HasDoubleJoystick() { return GetSettings().DoubleJoystick; }
bool DataSaver::HasLowerResolution() { return GetSettings().LowerResolution; }
float DataSaver::GetRotationSensitivity() { return GetSettings().RotationSensitivity; }

void DataSaver::SetMusicOff(bool value) {
    SettingsRecord s = GetSettings();
    s.MusicOff = value;
    StoreSettings(s);
}
void DataSaver::SetSfxOff(bool value) {
    SettingsRecord s = GetSettings();
    s.SfxOff = value;
    StoreSettings(s);
}
void DataSaver::SetDoubleJoystick(bool value) {
    SettingsRecord s = GetSettings();
    s.DoubleJoystick = value;
    StoreSettings(s);
}
void DataSaver::SetLowerResolution(bool value) {
    SettingsRecord s = GetSettings();
    s.LowerResolution = value;
    StoreSettings(s);
}
void DataSaver::SetRotationSensitivity(float value) {
    SettingsRecord s = GetSettings();
    s.RotationSensitivity = value;
    StoreSettings(s);
}

// ------------------------------------------------------------------ prices and unlocks ---

float DataSaver::GetPrice(const char* map, int id) {
    SaveStore::StringMap prices = ReadPlayer<SaveStore::StringMap>(map);
    const std::string* text = prices.Find(std::to_string(id));
    // An id without a price gives 0, and so does a text that cannot be read, so a caller cannot
    // tell either from a stored price of 0.
    if (!text) return 0.f;
    float v = 0.f;
    // Invariant first; a price some older build wrote with the device's decimal comma still
    // reads through the device's own separator.
    if (SaveNumber::TryParse(*text, v)) return v;
    // On a device whose separator is a comma, "2,5" is refused by the first parse and read as 2.5
    // by this one.
    if (SaveNumber::TryParse(*text, v, DeviceDecimalSeparator())) return v;
    return 0.f;
}

// The other prices are carried over as text, so an old one written with a comma keeps that form
// until its own id is set again.
void DataSaver::SetPrice(const char* map, int id, float price) {
    SaveStore::StringMap prices = ReadPlayer<SaveStore::StringMap>(map);
    prices.Put(std::to_string(id), SaveNumber::Format(price));
    StorePlayer(map, prices);
    SaveData();
}

float DataSaver::GetProductPrice(int id) { return GetPrice(kProductPrices, id); }
void DataSaver::SetProductPrice(int id, float price) { SetPrice(kProductPrices, id, price); }
float DataSaver::GetGymMachineUsePrice(int id) { return GetPrice(kGymMachinesUsePrices, id); }
void DataSaver::SetGymMachineUsePrice(int id, float price) { SetPrice(kGymMachinesUsePrices, id, price); }
float DataSaver::GetFuelTypePrice(int id) { return GetPrice(kFuelTypesPrices, id); }
void DataSaver::SetFuelTypePrice(int id, float price) { SetPrice(kFuelTypesPrices, id, price); }
float DataSaver::GetCleaningFluidPrice(int id) { return GetPrice(kCleaningFluidsPrices, id); }
void DataSaver::SetCleaningFluidPrice(int id, float price) { SetPrice(kCleaningFluidsPrices, id, price); }

bool DataSaver::IsUnlocked(const char* list, int id) {
    auto ids = ReadPlayer<SaveStore::IntList>(list);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void DataSaver::SetUnlocked(const char* list, int id) {
    auto ids = ReadPlayer<SaveStore::IntList>(list);
    // An id already in the list is not added twice, though the list is stored and saved either
    // way.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    StorePlayer(list, ids);
    SaveData();
}

bool DataSaver::IsLicenseUnlocked(int id) { return IsUnlocked(kLicenses, id); }
void DataSaver::SetLicenseUnlocked(int id) { SetUnlocked(kLicenses, id); }
std::vector<int> DataSaver::GetUnlockedGasPumpsUpgrades() { return ReadPlayer<SaveStore::IntList>(kGasPumpsUpgrades); }
void DataSaver::SetGasPumpUpgradeUnlocked(int id) { SetUnlocked(kGasPumpsUpgrades, id); }

// The first fuel is always licensed: an absent list reads as [0] and is not stored by the read.
bool DataSaver::IsFuelSupplyLicenseUnlocked(int id) {
    SaveStore::IntList ids{0};
    data.TryGet(kPlayerData, kPlayer, kFuelSupplyLicenses, ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void DataSaver::SetFuelSupplyLicenseUnlocked(int id) {
    // Starting from [0] as the check does, the first unlock of id 2 stores [0, 2]. Without that
    // start the stored list would be [2], and the first fuel would no longer count as licensed.
    SaveStore::IntList ids{0};
    data.TryGet(kPlayerData, kPlayer, kFuelSupplyLicenses, ids);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    StorePlayer(kFuelSupplyLicenses, ids);
    SaveData();
}

bool DataSaver::IsGymMachineLicenseUnlocked(int id) { return IsUnlocked(kGymMachineLicenses, id); }
void DataSaver::SetGymMachineLicenseUnlocked(int id) { SetUnlocked(kGymMachineLicenses, id); }

bool DataSaver::GetShopOpen() { return ReadPlayer<bool>(kShopOpened); }
void DataSaver::SetShopOpen(bool open) { StorePlayer(kShopOpened, open); }
// An absent flag reads as false, so ads stay on until SetNoAds has stored true.
bool DataSaver::HasAds() { return !ReadPlayer<bool>(kAdsRemoved); }

void DataSaver::SetNoAds() {
    StorePlayer(kAdsRemoved, true);
    SaveData();
}

// ------------------------------------------------------------------------- station stock ---

std::map<int, float> DataSaver::GetLevels(const char* map, std::vector<int>* unreadable) {
    std::map<int, float> levels;
    const std::string& sep = DeviceDecimalSeparator();
    // The loop keeps the temporary map alive because it iterates over the map itself; iterating
    // over a reference returned by one of its members would not be sure to do so.
    for (const auto& [key, text] : ReadPlayer<SaveStore::StringMap>(map)) {
        int id = 0;
        float level = 0.f;
        // A key that is not an integer has no id to report, so it is dropped even when the caller
        // asked for the unreadable ones.
        if (!SaveNumber::TryParseInt(key, id)) continue;
        // Levels are written with a "."; saves from builds that used the device's decimal
        // comma still read on that device.
        if (!SaveNumber::TryParse(text, level) && !SaveNumber::TryParse(text, level, sep)) {
            // Such an id is left out of the result and reported here, so a caller that passes the
            // list can tell it from an id that was never stored.
            if (unreadable) unreadable->push_back(id);
            continue;
        }
        levels.emplace(id, level);  // the first pair of an id wins
    }
    return levels;
}

// Builds the map anew from the parsed levels, so a level that was still written with a comma is
// stored with a "." as soon as any level of the same map is saved.
void DataSaver::SaveLevel(const char* map, int id, float level, bool force) {
    std::map<int, float> levels = GetLevels(map);
    levels[id] = level;
    SaveStore::StringMap texts;
    for (const auto& [key, v] : levels) texts.Put(std::to_string(key), SaveNumber::Format(v));
    StorePlayer(map, texts);
    ApplyPolicy(force);
}

std::map<int, float> DataSaver::GetCisternsStates(std::vector<int>* unreadable) { return GetLevels(kCisterns, unreadable); }
void DataSaver::SaveCistern(int id, float level, bool force) { SaveLevel(kCisterns, id, level, force); }
std::map<int, float> DataSaver::GetCleaningFluidsStates() { return GetLevels(kCleaningFluidsStates); }
void DataSaver::SaveCleaningFluid(int id, float level, bool force) { SaveLevel(kCleaningFluidsStates, id, level, force); }

FuelDeliveryRecord DataSaver::GetFuelDeliveryData() { return ReadPlayer<FuelDeliveryRecord>(kFuelDelivery); }

void DataSaver::SaveFuelDeliveryData(int orderId, float remainTime, bool tankerOnRoad) {
    // Starting from the stored record keeps anything it holds besides the three fields set here.
    FuelDeliveryRecord r = GetFuelDeliveryData();
    r.IncomingDeliveryOrderId = orderId;
    r.RemainTime = remainTime;
    r.TankerOnRoad = tankerOnRoad;
    StorePlayer(kFuelDelivery, r);
    SaveData();
}

CleaningFluidDeliveryRecord DataSaver::GetCleaningFluidDeliveryData() {
    return ReadPlayer<CleaningFluidDeliveryRecord>(kCleaningFluidDelivery);
}

void DataSaver::SaveCleaningFluidDeliveryData(int orderId, float remainTime, bool tankerOnRoad) {
    CleaningFluidDeliveryRecord r = GetCleaningFluidDeliveryData();
    r.IncomingDeliveryOrderId = orderId;
    r.RemainTime = remainTime;
    r.TankerOnRoad = tankerOnRoad;
    StorePlayer(kCleaningFluidDelivery, r);
    SaveData();
}

// ----------------------------------------------------------------------- numbered tables ---

// Shelf units and gym machines are saved the same way; they differ in their names, in whether the
// count must exist (the shelves' table is part of every save, the gym's is not) and in the fields
// a known record takes from the piece.
template <class R, class Copy>
int DataSaver::SaveFurniture(const NumberedTable& t, const R& piece, bool force, Copy copyState) {
    // A negative index marks a piece that has no record yet. The caller has to keep the returned
    // id on the piece, because passing a negative index again creates a second record.
    int id = piece.FurnitureIndex;
    engine::Log::Info(fmt::format("Has furniture id: {}", id));
    R record;
    if (id < 0) {
        // The stored count is also the next free id: with a count of 4 the new record gets id 4,
        // and the count becomes 5.
        id = ReadCountCapped(t);
        engine::Log::Info(fmt::format("New {} record id: {}", t.noun, id));
        record.FurnitureIndex = id;
        record.FurnitureTypeId = piece.FurnitureTypeId;
        if (!data.Set(t.table, t.countEntry, t.countName, id + 1)) data.Add(t.table, t.countEntry, t.countName, id + 1);
        engine::Log::Info(fmt::format("Setting data for {}{} force {}", t.prefix, id, force ? "True" : "False"));
    } else if (!data.TryGet(t.table, t.listEntry, Name(t.prefix, id), record)) {
        // A known piece whose record went missing is written afresh rather than as a blank one.
        record.FurnitureIndex = id;
        record.FurnitureTypeId = piece.FurnitureTypeId;
    }
    // Position, rotation and state are taken from the piece for new and known records alike, while
    // a known record keeps its stored type id.
    record.FurniturePosition = piece.FurniturePosition;
    record.FurnitureRotation = piece.FurnitureRotation;
    copyState(piece, record);
    // Used for new and known pieces alike, so this counts on Add replacing a record of the same
    // name.
    data.Add(t.table, t.listEntry, Name(t.prefix, id), record);
    ApplyPolicy(force);
    return id;
}

int DataSaver::ReadCountCapped(const NumberedTable& t) {
    int n = 0;
    // Where the count is required, a failed read is logged as an error; for the gym machines an
    // absent count is normal and quietly means 0.
    if (t.countRequired) n = ReadCount(t.table, t.countEntry, t.countName);
    else data.TryGet(t.table, t.countEntry, t.countName, n);
    if (n < 0) {
        engine::Log::Warning(fmt::format("[DataSaver] {}/{}/{} is {}; reading it as 0", t.table, t.countEntry, t.countName, n));
        return 0;
    }
    if (n > kMaxRecords) {
        engine::Log::Warning(fmt::format("[DataSaver] {}/{}/{} is {}, more than a game holds; reading at most {}", t.table, t.countEntry,
                                         t.countName, n, kMaxRecords));
        return kMaxRecords;
    }
    return n;
}

// The records prefix + 0 to count - 1, in id order. The loop follows what the entry holds, not the
// stored count, so a damaged count cannot keep the start busy for minutes.
template <class R>
std::vector<R> DataSaver::LoadNumbered(const NumberedTable& t) {
    // With a count of 3 and records Shelf_0, Shelf_2 and Shelf_5, the result holds 0 and 2: record
    // 5 is past the count and the gap at 1 is passed over. A position in the result is therefore
    // not an id.
    const int n = ReadCountCapped(t);
    std::vector<std::pair<int, R>> found;
    const std::string_view prefix = t.prefix;
    data.ForEachRecord<R>(t.table, t.listEntry, [&](std::string_view name, const R& r) {
        // Returning true goes on to the next record, so a name that does not fit is skipped
        // without ending the walk.
        if (name.substr(0, prefix.size()) != prefix) return true;
        int id = 0;
        if (!SaveNumber::TryParseInt(name.substr(prefix.size()), id) || id < 0 || id >= n ||
            name != Name(t.prefix, id))  // "Shelf_07" is not record 7
            return true;
        found.emplace_back(id, r);
        return true;
    });
    // Sorted by number, because by name "Shelf_10" would come before "Shelf_2".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<R> out;
    out.reserve(found.size());
    for (auto& [id, r] : found) out.push_back(std::move(r));
    return out;
}

// The members are, in order: table, entry and name of the count, entry of the records, name
// prefix, whether the count is required, and the word used in logs. Shelves, gym machines and
// cardboxes keep the count in the same entry as the records, and the prefix tells them apart.
const DataSaver::NumberedTable DataSaver::kShelfTable{kShelves, kShelves, kShelvesNumber, kShelves, kShelfPrefix, true, "shelf"};
const DataSaver::NumberedTable DataSaver::kGymTable{kGymMachines, kGymMachines, kGymMachinesNumber, kGymMachines, kGymMachinePrefix,
                                                    false, "gym machine"};
const DataSaver::NumberedTable DataSaver::kCardboxTable{kCardboxes, kCardboxes, kCardboxNumber, kCardboxes, kCardboxPrefix, true,
                                                        "cardbox"};
const DataSaver::NumberedTable DataSaver::kOrderTable{kOrders, kOrders, kCurrentOrders, kOrdersList, kOrderPrefix, true, "order"};

int DataSaver::SaveShelf(const ShelfRecord& unit, bool force) {
    // Only the products are specific to a shelf; SaveFurniture fills in the index, type and
    // placement.
    return SaveFurniture(kShelfTable, unit, force, [](const ShelfRecord& from, ShelfRecord& to) { to.Products = from.Products; });
}

std::vector<ShelfRecord> DataSaver::LoadShelves() { return LoadNumbered<ShelfRecord>(kShelfTable); }

int DataSaver::SaveGymMachine(const GymMachineRecord& machine, bool force) {
    return SaveFurniture(kGymTable, machine, force, [](const GymMachineRecord& from, GymMachineRecord& to) {
        to.UsesCountToBroke = from.UsesCountToBroke;
        to.UsesCountToDirty = from.UsesCountToDirty;
    });
}

std::vector<GymMachineRecord> DataSaver::LoadGymMachines() { return LoadNumbered<GymMachineRecord>(kGymTable); }

void DataSaver::SaveCardboxes(const std::vector<CardboxRecord>& boxes, bool force) {
    engine::Log::Info(fmt::format("Saving cardboxes: {}", boxes.size()));
    // The entry is rebuilt from nothing, so going from 5 boxes to 3 leaves no Cardbox_3 or
    // Cardbox_4 behind. The numbers are just positions in this list and can change from save to
    // save.
    data.RemoveEntry(kCardboxes, kCardboxes);
    data.Add(kCardboxes, kCardboxes, kCardboxNumber, static_cast<int>(boxes.size()));
    for (std::size_t i = 0; i < boxes.size(); ++i) data.Add(kCardboxes, kCardboxes, Name(kCardboxPrefix, static_cast<int>(i)), boxes[i]);
    ApplyPolicy(force);
}

std::vector<CardboxRecord> DataSaver::LoadCardboxes() { return LoadNumbered<CardboxRecord>(kCardboxTable); }

void DataSaver::SaveOrders(const std::vector<CartEntry>& lines, bool force) {
    engine::Log::Info(fmt::format("Saving orders: {}", lines.size()));
    // Only the lines are removed. The pending count and the total of finished orders are in a
    // different entry, which must survive this.
    data.RemoveEntry(kOrders, kOrdersList);
    int count = static_cast<int>(lines.size());
    if (!data.Set(kOrders, kOrders, kCurrentOrders, count)) data.Add(kOrders, kOrders, kCurrentOrders, count);
    for (std::size_t i = 0; i < lines.size(); ++i) data.Add(kOrders, kOrdersList, Name(kOrderPrefix, static_cast<int>(i)), lines[i]);
    ApplyPolicy(force);
}

std::vector<CartEntry> DataSaver::LoadOrders() {
    std::vector<CartEntry> out = LoadNumbered<CartEntry>(kOrderTable);
    // A saved line has only a type and an id, so the managers must exist by now; otherwise the
    // line stays without an item and its price is 0.
    for (CartEntry& line : out) line.SetProduct();
    return out;
}

int DataSaver::GetOrdersDone() { return ReadCount(kOrders, kOrders, kDoneOrders); }

void DataSaver::IncreaseOrders(int n) {
    int done = GetOrdersDone() + n;
    if (!data.Set(kOrders, kOrders, kDoneOrders, done)) data.Add(kOrders, kOrders, kDoneOrders, done);
    SaveData();
}

void DataSaver::EnsureWarehouse() {
    // An empty table looks the same here as an absent one, so AddTable can be called again until a
    // first product is stored.
    if (data.EntriesOf(kWarehouse).empty()) data.AddTable(kWarehouse);
}

std::vector<WarehouseProductRecord> DataSaver::GetWarehouseProducts() {
    EnsureWarehouse();
    std::vector<WarehouseProductRecord> out;
    data.ForEachRecord<WarehouseProductRecord>(kWarehouse, kWarehouseProducts, [&](std::string_view, const WarehouseProductRecord& r) {
        // Tested before the push, so the result stops at exactly kMaxRecords lines, and returning
        // false ends the walk.
        if (out.size() >= static_cast<std::size_t>(kMaxRecords)) {
            engine::Log::Warning(fmt::format("[DataSaver] the warehouse holds more than {} lines; reading the first {}", kMaxRecords,
                                             kMaxRecords));
            return false;
        }
        out.push_back(r);
        return true;
    });
    return out;
}

// Adds to the product's line or starts a new one: 12 stored and 5 added gives 17. Lines are named
// by product id and not by position, so no count is needed. Only the document changes; saving is
// up to the caller.
void DataSaver::AddWarehouseProduct(int id, int count) {
    EnsureWarehouse();
    WarehouseProductRecord r;
    r.ProductId = id;
    r.ProductCount = count;
    for (const WarehouseProductRecord& line : data.RecordsOf<WarehouseProductRecord>(kWarehouse, kWarehouseProducts))
        if (line.ProductId == id) {
            r.ProductCount = line.ProductCount + count;
            break;
        }
    data.Add(kWarehouse, kWarehouseProducts, Name(kProductPrefix, id), r);
}

void DataSaver::RemoveWarehouseProduct(int id, int count) {
    EnsureWarehouse();
    for (const WarehouseProductRecord& line : data.RecordsOf<WarehouseProductRecord>(kWarehouse, kWarehouseProducts)) {
        if (line.ProductId != id) continue;
        // Taking all or more than there is drops the line instead of leaving 0 or less: 8 minus 8
        // and 8 minus 10 both remove it, while 8 minus 3 stores 5.
        if (line.ProductCount - count <= 0) {
            data.RemoveValue(kWarehouse, kWarehouseProducts, Name(kProductPrefix, id));
        } else {
            WarehouseProductRecord r = line;
            r.ProductCount -= count;
            data.Add(kWarehouse, kWarehouseProducts, Name(kProductPrefix, id), r);
        }
        // Stops at the first line with this id; for an id without a line the loop runs out and
        // nothing changes.
        return;
    }
}
