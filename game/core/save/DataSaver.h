#pragma once
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/core/save/CardboxRecord.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/CleaningFluidDeliveryRecord.h"
#include "game/core/save/FuelDeliveryRecord.h"
#include "game/core/save/GymMachineRecord.h"
#include "game/core/save/SaveFileWriter.h"
#include "game/core/save/SaveStore.h"
#include "game/core/save/SettingsRecord.h"
#include "game/core/save/ShelfRecord.h"
#include "game/core/save/WarehouseProductRecord.h"

// The one gateway to the saved game. It owns the save model, loads it at start-up from the
// newest valid of four rotating slot files (falling back slot by slot, then to the initial save
// packed with the game), raises OnDataLoaded once, and writes the whole model to the next slot
// whenever a value is saved. Changes that come often are marked instead and written by the
// deferred save at most once every 30 s of game time.
class DataSaver : public Singleton<DataSaver> {
    ENGINE_COMPONENT(DataSaver)
public:
    using Clock = std::chrono::system_clock;

    static constexpr std::array<const char*, 4> saveNames = {"supermarket_save", "supermarket_save_1", "supermarket_save_2",
                                                              "supermarket_save_3"};
    static constexpr const char* LastSaveIndexKey = "DataSaver.LastSaveIndexKey";
    static constexpr const char* InitialSaveResource = "Resources/supermarket_save";
    static constexpr int kSlots = 4;
    // A real save is a few hundred kB; a slot file above this is refused without being read.
    static constexpr std::size_t kMaxSlotBytes = 16u << 20;
    // Far above any real store (a late game has a few hundred of each): a counted table read is
    // cut here, with a log line, rather than trusting a damaged count.
    static constexpr int kMaxRecords = 100000;

    // Raised once a valid model is loaded.
    static inline engine::Event<> OnDataLoaded;

    SaveStore data;
    float saveTimeout = 30.f;

    static void Reflect(engine::TypeBuilder<DataSaver>& t);

    void Awake() override;
    void Update() override;
    // Leaving the game waits until the last save is on disk; saves made while away are written
    // before they return.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    // --- slots --------------------------------------------------------------------------------
    void LoadData(bool forceNew);
    void SaveData();
    // Returns once every save asked for so far is on disk (or has failed and been logged).
    void WaitForWrites();
    // While one of these lives, saves asked for are held and written as one when the last one
    // ends: a purchase that takes the money and gives the item reaches the disk whole or not at all.
    class OneWrite {
    public:
        OneWrite();
        ~OneWrite();
        OneWrite(const OneWrite&) = delete;
        OneWrite& operator=(const OneWrite&) = delete;

    private:
        DataSaver* saver_;
    };
    bool IsDataLoaded() const { return dataLoaded; }
    static void ClearSave();
    static int GetLastSaveIndex();
    static void SetLastSaveIndex(int index);
    static std::string GetPath(int index);

    // --- money and counters -------------------------------------------------------------------
    float GetDollars();
    bool HasEnoughMoney(float value);
    void IncreaseDollars(float amount);
    void DecreaseDollars(float amount);
    int GetPremium();
    void IncreasePremium(int amount);
    void DecreasePremium(int amount);
    int GetCheckouts();
    void IncreaseCheckouts();
    int GetStoreLevel();
    void IncreaseStoreLevel();
    int GetGameRuns();
    void IncreaseGameRuns();
    int GetTutorialStep();
    void IncreaseTutorialStep();
    int GetStoreEnlargements();
    void IncreaseStoreEnlargements();
    int GetFuelOrders();
    void IncreaseFuelOrders();
    int GetFuelingWithoutHelp();
    void IncreaseFuelingWithoutHelp();
    int GetFuelingHelp();
    void IncreaseFuelingHelp();
    int GetWashingWithoutHelp();
    void IncreaseWashingWithoutHelp();
    int GetWashingHelp();
    void IncreaseWashingHelp();
    int GetReviewAsks();
    void IncreaseReviewAsks();

    // --- clock and close time -----------------------------------------------------------------
    float GetDayTime();
    void SetDayTime(float time);
    int GetDayNumber();
    void SetDayNumber(int day);
    // The moment the game was last sent away; now when none is stored or it does not decode.
    Clock::time_point GetLastCloseTime();
    void SaveExitTime();
    void SaveExitTime(Clock::time_point when);

    // --- settings (model only; the settings screen writes the file on confirmation) ----------
    bool HasMusicOff();
    bool HasSoundOff();
    bool HasDoubleJoystick();
    bool HasLowerResolution();
    float GetRotationSensitivity();
    void SetMusicOff(bool value);
    void SetSfxOff(bool value);
    void SetDoubleJoystick(bool value);
    void SetLowerResolution(bool value);
    void SetRotationSensitivity(float value);

    // --- prices, unlocks, shop ----------------------------------------------------------------
    float GetProductPrice(int id);
    void SetProductPrice(int id, float price);
    float GetGymMachineUsePrice(int id);
    void SetGymMachineUsePrice(int id, float price);
    float GetFuelTypePrice(int id);
    void SetFuelTypePrice(int id, float price);
    float GetCleaningFluidPrice(int id);
    void SetCleaningFluidPrice(int id, float price);
    bool IsLicenseUnlocked(int id);
    void SetLicenseUnlocked(int id);
    std::vector<int> GetUnlockedGasPumpsUpgrades();
    void SetGasPumpUpgradeUnlocked(int id);
    bool IsFuelSupplyLicenseUnlocked(int id);
    void SetFuelSupplyLicenseUnlocked(int id);
    bool IsGymMachineLicenseUnlocked(int id);
    void SetGymMachineLicenseUnlocked(int id);
    bool GetShopOpen();
    void SetShopOpen(bool open);
    bool HasAds();
    void SetNoAds();

    // --- station stock and deliveries ---------------------------------------------------------
    // Levels by fuel id; ids whose level does not read are left out and, when asked, listed.
    std::map<int, float> GetCisternsStates(std::vector<int>* unreadable = nullptr);
    void SaveCistern(int id, float level, bool force);
    std::map<int, float> GetCleaningFluidsStates();
    void SaveCleaningFluid(int id, float level, bool force);
    FuelDeliveryRecord GetFuelDeliveryData();
    void SaveFuelDeliveryData(int orderId, float remainTime, bool tankerOnRoad);
    CleaningFluidDeliveryRecord GetCleaningFluidDeliveryData();
    void SaveCleaningFluidDeliveryData(int orderId, float remainTime, bool tankerOnRoad);

    // --- numbered tables ----------------------------------------------------------------------
    // A unit with FurnitureIndex below 0 is new and gets the next id; returns the unit's id.
    int SaveShelf(const ShelfRecord& unit, bool force);
    std::vector<ShelfRecord> LoadShelves();
    int SaveGymMachine(const GymMachineRecord& machine, bool force);
    std::vector<GymMachineRecord> LoadGymMachines();
    void SaveCardboxes(const std::vector<CardboxRecord>& boxes, bool force);
    std::vector<CardboxRecord> LoadCardboxes();
    void SaveOrders(const std::vector<CartEntry>& lines, bool force);
    std::vector<CartEntry> LoadOrders();
    int GetOrdersDone();
    void IncreaseOrders(int n);
    std::vector<WarehouseProductRecord> GetWarehouseProducts();
    void AddWarehouseProduct(int id, int count);
    void RemoveWarehouseProduct(int id, int count);

    // Every save and the last-slot preference on disk: what focus loss and quitting wait for (and
    // the program before it ends its process without tearing the world down).
    void WaitUntilOnDisk();

    // Read by tests and the benchmark.
    bool NeedsSave() const { return needSave; }
    float LastSaveTime() const { return lastSaveTime; }
    int LoadTryIndex() const { return loadTryIndex; }
    const std::vector<int>& InvalidPathIndices() const { return invalidPathIndices; }
    // The counter of the newest save written or found at start.
    int SaveCounter() const { return saveCounter; }
    // The slot the last save went to (the next one goes to the slot after it).
    int LastSlot() const { return lastSlot; }

private:
    // The writer thread belongs to one saver: a copy of the component starts without one.
    struct WriterHolder {
        WriterHolder() = default;
        WriterHolder(const WriterHolder&) {}
        WriterHolder& operator=(const WriterHolder&) { return *this; }
        std::unique_ptr<SaveFileWriter> writer;
    };
    void CollectWriteResults();

    struct SlotFile {
        enum class State { Missing, Unreadable, Readable, Refused };
        State state = State::Missing;
        int counter = 0;
        bool complete = false;  // `text` is the whole file, not only its head
        std::string text;
        std::string why;
    };
    // A counted table: the count's place, the records' entry and their name prefix.
    struct NumberedTable {
        const char* table;
        const char* countEntry;
        const char* countName;
        const char* listEntry;
        const char* prefix;
        bool countRequired;  // a missing table or entry is a read failure (logged), not 0
        const char* noun;    // for the log
    };
    static const NumberedTable kShelfTable, kGymTable, kCardboxTable, kOrderTable;
    template <class R, class Copy>
    int SaveFurniture(const NumberedTable& t, const R& piece, bool force, Copy copyState);
    template <class R>
    std::vector<R> LoadNumbered(const NumberedTable& t);
    int ReadCountCapped(const NumberedTable& t);

    void ScanSlot(int index, SlotFile& f);
    bool TryLoadSlot(int index, SlotFile& f, std::string& why);
    void RefuseSlot(int index, const std::string& why);
    static int InitialSaveSlot(const std::array<SlotFile, kSlots>& files, bool nothingScanned);
    bool IsValidModel(std::string* why = nullptr);
    bool CreateInitialSave(int slot);
    void OnDatabaseLoaded();

    template <class T>
    T ReadPlayer(const char* value);
    template <class T>
    void StorePlayer(const char* value, const T& v);
    int ReadCount(const char* table, const char* entry, const char* value);
    void IncreaseCounter(const char* value, bool writeNow);
    void MarkForSave() { needSave = true; }
    void ApplyPolicy(bool force);

    float GetPrice(const char* map, int id);
    void SetPrice(const char* map, int id, float price);
    std::map<int, float> GetLevels(const char* map, std::vector<int>* unreadable = nullptr);
    void SaveLevel(const char* map, int id, float level, bool force);
    bool IsUnlocked(const char* list, int id);
    void SetUnlocked(const char* list, int id);
    SettingsRecord GetSettings();
    void StoreSettings(const SettingsRecord& s);
    void EnsureWarehouse();

    bool needSave = false;
    float lastSaveTime = 0.f;
    bool dataLoaded = false;
    int loadTryIndex = 0;
    int lastSlot = 0;
    int lastWrittenSlot = 0;     // the slot of the newest save known to be on disk
    int lastWrittenCounter = 0;  // and its save counter
    int saveCounter = 0;
    int heldWrites = 0;       // live OneWrite scopes
    bool heldSave = false;    // a save was asked for while they lived
    bool focusLost = false;
    WriterHolder writer;
    std::vector<int> invalidPathIndices;
    std::array<std::string, 4> saveFilePaths;
};
