#include "game/core/save/DataSaver.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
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
constexpr const char* kCisterns = "Cisterns";
constexpr const char* kCleaningFluidsStates = "CleaningFluidsStates";
constexpr const char* kFuelDelivery = "FuelDelivery";
constexpr const char* kCleaningFluidDelivery = "CleaningFluidDelivery";
constexpr const char* kAdsRemoved = "AdsRemoved";
constexpr const char* kReviewAsks = "ReviewAsks";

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
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr std::int64_t kTicksPerDay = 86'400ll * kTicksPerSecond;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999ll;  // 9999-12-31 23:59:59.9999999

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
    int index = engine::PlayerPrefs::GetInt(LastSaveIndexKey, 0);
    // Only this class writes the preference, always 0-3; anything else was edited by hand and
    // would send a load or a write past the four slots.
    if (index < 0 || index >= static_cast<int>(saveNames.size())) {
        engine::Log::Warning(fmt::format("[DataSaver] stored last slot {} is not a slot; using 0", index));
        return 0;
    }
    return index;
}

void DataSaver::SetLastSaveIndex(int index) { engine::PlayerPrefs::SetInt(LastSaveIndexKey, index); }

std::string DataSaver::GetPath(int index) {
    return (std::filesystem::path(engine::Storage::PersistentDataPath()) / saveNames.at(static_cast<std::size_t>(index))).string();
}

void DataSaver::ClearSave() {
    for (int i = 0; i < static_cast<int>(saveNames.size()); ++i) {
        std::error_code ec;
        std::string path = GetPath(i);
        if (!std::filesystem::exists(path, ec)) continue;
        if (!std::filesystem::remove(path, ec) && ec) engine::Log::Error(fmt::format("Exception catch: {}", ec.message()));
    }
}

void DataSaver::LoadData(bool forceNew) {
    for (int i = 0; i < 4; ++i) saveFilePaths[static_cast<std::size_t>(i)] = GetPath(i);
    bool anyExists = false;
    for (const std::string& p : saveFilePaths) {
        std::error_code ec;
        anyExists = anyExists || std::filesystem::exists(p, ec);
    }

    // One flat pass, newest slot first, each slot tried once. The validation runs here rather
    // than in the store's loaded callback, so an unreadable slot cannot start a second fallback
    // chain and load an older slot over a good one.
    bool loaded = false;
    invalidPathIndices.clear();
    if (!forceNew && anyExists) {
        int last = GetLastSaveIndex();
        for (int k = 0; k < 4 && !loaded; ++k) {
            loadTryIndex = (last - k + 4) % 4;
            if (TryLoadSlot(loadTryIndex)) loaded = true;
            else invalidPathIndices.push_back(loadTryIndex);
        }
    }
    if (!loaded) loaded = CreateInitialSave();
    // Raised outside the slot checks: a listener that fails cannot make a good slot "invalid".
    if (loaded) OnDatabaseLoaded();
}

bool DataSaver::TryLoadSlot(int index) {
    std::error_code ec;
    if (!std::filesystem::exists(saveFilePaths[static_cast<std::size_t>(index)], ec)) return false;
    data.SetFileName(saveNames[static_cast<std::size_t>(index)]);
    data.ClearLoaded();
    try {
        if (!data.Load()) return false;
        return IsValidModel();
    } catch (const std::exception& ex) {
        engine::Log::Error(fmt::format("Exception catch: {}", ex.what()));
        return false;
    }
}

bool DataSaver::IsValidModel() {
    float dollars = 0;
    int i = 0;
    return data.Get(kPlayerData, kPlayer, kDollars, dollars) && data.Get(kPlayerData, kPlayer, kPremium, i) &&
           data.Get(kPlayerData, kPlayer, kCheckouts, i) && data.Get(kPlayerData, kPlayer, kStoreLevel, i) &&
           data.Get(kPlayerData, kPlayer, kDayNumber, i);
}

bool DataSaver::CreateInitialSave() {
    SetLastSaveIndex(0);
    std::optional<std::string> text = engine::Resources::LoadText(InitialSaveResource);
    // The packed save is part of the game: without it there is nothing sound to start from, so
    // the run stops here (nothing is loaded and nothing gets written over the player's slots).
    if (!text) {
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" is missing from the game's assets",
                                       InitialSaveResource));
        return false;
    }
    SaveStore packed;
    packed.SetFileName(saveNames[0]);
    if (!packed.LoadFromText(*text)) {
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" is unreadable: {}", InitialSaveResource,
                                       packed.LastError()));
        return false;
    }
    std::swap(data, packed);
    if (!IsValidModel()) {
        std::swap(data, packed);
        engine::Log::Error(fmt::format("[DataSaver] packaging error: the initial save \"{}\" has no PlayerData/Player entry",
                                       InitialSaveResource));
        return false;
    }
    data.SetFileName(saveNames[0]);
    if (!engine::Storage::WriteFileAtomic(GetPath(0), *text))
        engine::Log::Error("[DataSaver] could not write the initial save to slot 0; playing on from memory");
    return true;
}

void DataSaver::OnDatabaseLoaded() {
    engine::Log::Info("[DataSaver] OnDatabaseLoaded DataReady");
    dataLoaded = true;
    OnDataLoaded.Invoke();
}

void DataSaver::SaveData() {
    if (!dataLoaded) return;
    int next = GetLastSaveIndex() + 1;
    if (next >= static_cast<int>(saveNames.size())) next = 0;
    SetLastSaveIndex(next);
    data.SetFileName(saveNames[static_cast<std::size_t>(next)]);
    needSave = false;
    engine::Log::Info(fmt::format("Saving data : {} at index: {}, fileName: {}", engine::Time::realtimeSinceStartup, next,
                                  saveNames[static_cast<std::size_t>(next)]));
    data.Save();
}

void DataSaver::Update() {
    if (!needSave || engine::Time::time - lastSaveTime < saveTimeout) return;
    // Until the loaded save has rebuilt the store, the furniture, boxes and orders in the scene
    // are not the player's yet; saving them now would write an empty store over the real one.
    if (GameManager* gm = GameManager::Instance; gm && !gm->IsWorldInitialized()) return;
    if (OrdersManager* om = OrdersManager::Instance) om->SaveData(false);
    if (Environment* env = Environment::Instance) env->SaveData(false);
    lastSaveTime = engine::Time::time;
    SaveData();
}

// ------------------------------------------------------------------------------------ helpers --

template <class T>
T DataSaver::ReadPlayer(const char* value) {
    T v{};
    if (!data.Get(kPlayerData, kPlayer, value, v)) {
        LogReadFailure(kPlayerData, kPlayer, value);
        return T{};
    }
    return v;
}

template <class T>
void DataSaver::StorePlayer(const char* value, const T& v) {
    if (!data.Set(kPlayerData, kPlayer, value, v)) data.Add(kPlayerData, kPlayer, value, v);
}

int DataSaver::ReadCount(const char* table, const char* entry, const char* value) {
    int n = 0;
    if (!data.Get(table, entry, value, n)) LogReadFailure(table, entry, value);
    return n;
}

void DataSaver::IncreaseCounter(const char* value, bool writeNow) {
    StorePlayer(value, ReadPlayer<int>(value) + 1);
    if (writeNow) SaveData();
}

void DataSaver::ApplyPolicy(bool force) {
    if (force) SaveData();
    else MarkForSave();
}

// -------------------------------------------------------------------- money and counters ---

float DataSaver::GetDollars() { return ReadPlayer<float>(kDollars); }
bool DataSaver::HasEnoughMoney(float value) { return value <= GetDollars(); }

void DataSaver::IncreaseDollars(float amount) {
    StorePlayer(kDollars, std::max(0.f, GetDollars() + amount));
    SaveData();
}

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
void DataSaver::IncreaseReviewAsks() { IncreaseCounter(kReviewAsks, false); }

// ---------------------------------------------------------------- clock and close time ---

float DataSaver::GetDayTime() { return ReadPlayer<float>(kDayTime); }
void DataSaver::SetDayTime(float time) { StorePlayer(kDayTime, time); }
int DataSaver::GetDayNumber() { return ReadPlayer<int>(kDayNumber); }
void DataSaver::SetDayNumber(int day) { StorePlayer(kDayNumber, day); }

void DataSaver::SaveExitTime() { SaveExitTime(Clock::now()); }

void DataSaver::SaveExitTime(Clock::time_point when) {
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(when.time_since_epoch())
                     .count() +
                 kUnixEpochTicks;
    std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalMask;
    StorePlayer(kLastCloseTime, std::to_string(static_cast<std::int64_t>(bits)));
}

DataSaver::Clock::time_point DataSaver::GetLastCloseTime() {
    const auto now = Clock::now();
    std::string text = ReadPlayer<std::string>(kLastCloseTime);
    if (text.empty()) return now;
    std::int64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return now;
    // The stored ticks are universal time whatever the kind bits say, so the time away is an
    // exact difference of instants: a daylight-saving change while away does not add an hour.
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalMask) != 0 && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    if (ticks < 0 || ticks > kMaxTicks) return now;
    auto sinceEpoch = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>(ticks - kUnixEpochTicks);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceEpoch));
}

// ----------------------------------------------------------------------------- settings ---

SettingsRecord DataSaver::GetSettings() { return ReadPlayer<SettingsRecord>(kSettings); }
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
    if (!text) return 0.f;
    float v = 0.f;
    // Invariant first; a price some older build wrote with the device's decimal comma still
    // reads through the device's own separator.
    if (SaveNumber::TryParse(*text, v)) return v;
    if (SaveNumber::TryParse(*text, v, DeviceDecimalSeparator())) return v;
    return 0.f;
}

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
    SaveStore::IntList ids{0};
    data.TryGet(kPlayerData, kPlayer, kFuelSupplyLicenses, ids);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    StorePlayer(kFuelSupplyLicenses, ids);
    SaveData();
}

bool DataSaver::GetShopOpen() { return ReadPlayer<bool>(kShopOpened); }
void DataSaver::SetShopOpen(bool open) { StorePlayer(kShopOpened, open); }
bool DataSaver::HasAds() { return !ReadPlayer<bool>(kAdsRemoved); }

void DataSaver::SetNoAds() {
    StorePlayer(kAdsRemoved, true);
    SaveData();
}

// ------------------------------------------------------------------------- station stock ---

std::map<int, float> DataSaver::GetLevels(const char* map) {
    std::map<int, float> levels;
    const std::string& sep = DeviceDecimalSeparator();
    for (const auto& [key, text] : ReadPlayer<SaveStore::StringMap>(map)) {
        int id = 0;
        float level = 0.f;
        if (!SaveNumber::TryParseInt(key, id)) continue;
        // Levels are written with a "."; saves from builds that used the device's decimal
        // comma still read on that device.
        if (!SaveNumber::TryParse(text, level) && !SaveNumber::TryParse(text, level, sep)) continue;
        levels.emplace(id, level);  // the first pair of an id wins
    }
    return levels;
}

void DataSaver::SaveLevel(const char* map, int id, float level, bool force) {
    std::map<int, float> levels = GetLevels(map);
    levels[id] = level;
    SaveStore::StringMap texts;
    for (const auto& [key, v] : levels) texts.Put(std::to_string(key), SaveNumber::Format(v));
    StorePlayer(map, texts);
    ApplyPolicy(force);
}

std::map<int, float> DataSaver::GetCisternsStates() { return GetLevels(kCisterns); }
void DataSaver::SaveCistern(int id, float level, bool force) { SaveLevel(kCisterns, id, level, force); }
std::map<int, float> DataSaver::GetCleaningFluidsStates() { return GetLevels(kCleaningFluidsStates); }
void DataSaver::SaveCleaningFluid(int id, float level, bool force) { SaveLevel(kCleaningFluidsStates, id, level, force); }

FuelDeliveryRecord DataSaver::GetFuelDeliveryData() { return ReadPlayer<FuelDeliveryRecord>(kFuelDelivery); }

void DataSaver::SaveFuelDeliveryData(int orderId, float remainTime, bool tankerOnRoad) {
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

int DataSaver::SaveShelf(const ShelfRecord& unit, bool force) {
    int id = unit.FurnitureIndex;
    engine::Log::Info(fmt::format("Has furniture id: {}", id));
    ShelfRecord record;
    if (id < 0) {
        id = ReadCount(kShelves, kShelves, kShelvesNumber);
        engine::Log::Info(fmt::format("New shelf record id: {}", id));
        record.FurnitureIndex = id;
        record.FurnitureTypeId = unit.FurnitureTypeId;
        if (!data.Set(kShelves, kShelves, kShelvesNumber, id + 1)) data.Add(kShelves, kShelves, kShelvesNumber, id + 1);
        engine::Log::Info(fmt::format("Setting data for {}{} force {}", kShelfPrefix, id, force ? "True" : "False"));
    } else if (!data.TryGet(kShelves, kShelves, Name(kShelfPrefix, id), record)) {
        // A known unit whose record went missing is written afresh rather than as a blank one.
        record.FurnitureIndex = id;
        record.FurnitureTypeId = unit.FurnitureTypeId;
    }
    record.FurniturePosition = unit.FurniturePosition;
    record.FurnitureRotation = unit.FurnitureRotation;
    record.Products = unit.Products;
    data.Add(kShelves, kShelves, Name(kShelfPrefix, id), record);
    ApplyPolicy(force);
    return id;
}

std::vector<ShelfRecord> DataSaver::LoadShelves() {
    std::vector<ShelfRecord> out;
    int n = ReadCount(kShelves, kShelves, kShelvesNumber);
    out.reserve(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        ShelfRecord r;
        if (data.TryGet(kShelves, kShelves, Name(kShelfPrefix, i), r)) out.push_back(std::move(r));
    }
    return out;
}

int DataSaver::SaveGymMachine(const GymMachineRecord& machine, bool force) {
    int id = machine.FurnitureIndex;
    engine::Log::Info(fmt::format("Has furniture id: {}", id));
    GymMachineRecord record;
    if (id < 0) {
        id = 0;
        data.TryGet(kGymMachines, kGymMachines, kGymMachinesNumber, id);
        engine::Log::Info(fmt::format("New gym machine record id: {}", id));
        record.FurnitureIndex = id;
        record.FurnitureTypeId = machine.FurnitureTypeId;
        if (!data.Set(kGymMachines, kGymMachines, kGymMachinesNumber, id + 1))
            data.Add(kGymMachines, kGymMachines, kGymMachinesNumber, id + 1);
        engine::Log::Info(fmt::format("Setting data for {}{} force {}", kGymMachinePrefix, id, force ? "True" : "False"));
    } else if (!data.TryGet(kGymMachines, kGymMachines, Name(kGymMachinePrefix, id), record)) {
        record.FurnitureIndex = id;
        record.FurnitureTypeId = machine.FurnitureTypeId;
    }
    record.FurniturePosition = machine.FurniturePosition;
    record.FurnitureRotation = machine.FurnitureRotation;
    record.UsesCountToBroke = machine.UsesCountToBroke;
    record.UsesCountToDirty = machine.UsesCountToDirty;
    data.Add(kGymMachines, kGymMachines, Name(kGymMachinePrefix, id), record);
    ApplyPolicy(force);
    return id;
}

std::vector<GymMachineRecord> DataSaver::LoadGymMachines() {
    std::vector<GymMachineRecord> out;
    int n = 0;
    data.TryGet(kGymMachines, kGymMachines, kGymMachinesNumber, n);
    for (int i = 0; i < n; ++i) {
        GymMachineRecord r;
        if (data.TryGet(kGymMachines, kGymMachines, Name(kGymMachinePrefix, i), r)) out.push_back(std::move(r));
    }
    return out;
}

void DataSaver::SaveCardboxes(const std::vector<CardboxRecord>& boxes, bool force) {
    engine::Log::Info(fmt::format("Saving cardboxes: {}", boxes.size()));
    data.RemoveEntry(kCardboxes, kCardboxes);
    data.Add(kCardboxes, kCardboxes, kCardboxNumber, static_cast<int>(boxes.size()));
    for (std::size_t i = 0; i < boxes.size(); ++i) data.Add(kCardboxes, kCardboxes, Name(kCardboxPrefix, static_cast<int>(i)), boxes[i]);
    ApplyPolicy(force);
}

std::vector<CardboxRecord> DataSaver::LoadCardboxes() {
    std::vector<CardboxRecord> out;
    int n = ReadCount(kCardboxes, kCardboxes, kCardboxNumber);
    for (int i = 0; i < n; ++i) {
        CardboxRecord r;
        if (data.TryGet(kCardboxes, kCardboxes, Name(kCardboxPrefix, i), r)) out.push_back(std::move(r));
    }
    return out;
}

void DataSaver::SaveOrders(const std::vector<CartEntry>& lines, bool force) {
    engine::Log::Info(fmt::format("Saving orders: {}", lines.size()));
    data.RemoveEntry(kOrders, kOrdersList);
    int count = static_cast<int>(lines.size());
    if (!data.Set(kOrders, kOrders, kCurrentOrders, count)) data.Add(kOrders, kOrders, kCurrentOrders, count);
    for (std::size_t i = 0; i < lines.size(); ++i) data.Add(kOrders, kOrdersList, Name(kOrderPrefix, static_cast<int>(i)), lines[i]);
    ApplyPolicy(force);
}

std::vector<CartEntry> DataSaver::LoadOrders() {
    std::vector<CartEntry> out;
    int n = ReadCount(kOrders, kOrders, kCurrentOrders);
    for (int i = 0; i < n; ++i) {
        CartEntry line;
        if (!data.TryGet(kOrders, kOrdersList, Name(kOrderPrefix, i), line)) continue;
        line.SetProduct();
        out.push_back(std::move(line));
    }
    return out;
}

int DataSaver::GetOrdersDone() { return ReadCount(kOrders, kOrders, kDoneOrders); }

void DataSaver::IncreaseOrders(int n) {
    int done = GetOrdersDone() + n;
    if (!data.Set(kOrders, kOrders, kDoneOrders, done)) data.Add(kOrders, kOrders, kDoneOrders, done);
    SaveData();
}

void DataSaver::EnsureWarehouse() {
    if (data.EntriesOf(kWarehouse).empty()) data.AddTable(kWarehouse);
}

std::vector<WarehouseProductRecord> DataSaver::GetWarehouseProducts() {
    EnsureWarehouse();
    return data.RecordsOf<WarehouseProductRecord>(kWarehouse, kWarehouseProducts);
}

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
        if (line.ProductCount - count <= 0) {
            data.RemoveValue(kWarehouse, kWarehouseProducts, Name(kProductPrefix, id));
        } else {
            WarehouseProductRecord r = line;
            r.ProductCount -= count;
            data.Add(kWarehouse, kWarehouseProducts, Name(kProductPrefix, id), r);
        }
        return;
    }
}
