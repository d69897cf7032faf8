#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/DayStateType.h"
#include "game/core/RewardedType.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine
class GameDataSO;
class MainUIManager;
class StoreClient;
class ProductData;
class WashingData;
class GymMachineData;
class FuelType;
class ActionData;

// The game flow controller: the start of a run behind the consent gate, the rebuild of the store
// from the save, leaving and returning, and the facade the rest of the game calls for money,
// premium currency, checkouts, the store level, rewarded payouts, messages and the day flow.
class GameManager : public Singleton<GameManager> {
    ENGINE_COMPONENT(GameManager)
public:
    GameDataSO* _gameData = nullptr;
    engine::Ref<::MainUIManager> mainUIManager;
    std::vector<int> checkoutsForLevel;
    std::vector<engine::Ref<engine::VirtualCamera>> VirtualCams;
    engine::Ref<engine::Camera> toolCam;

    engine::Event<> OnCheckoutDone;
    engine::Event<bool, bool> OnAnalyticsAdsConsentChanged;  // (analytics, advertising)
    bool GDPRCompleted = false;
    bool ShouldStart = true;

    static inline engine::Event<> Initialized;
    static inline engine::Event<> PostInitialized;
    static inline engine::Event<> StoreLevelChanged;
    // The station's start-up subscribes here: it runs once the save is loaded and the store is
    // rebuilt, right before Initialized and PostInitialized.
    static inline engine::Event<> OnStationInitialization;

    static void Reflect(engine::TypeBuilder<GameManager>& t);

    // --- start-up and lifecycle ---------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void SetFov();
    void InitGame();
    void OnDataLoaded();
    engine::Routine ScheduledInitGame();
    void InitData();
    void UpdateUI();
    void OnGDPRDone();
    void InitServices();
    void OnInitializationDone();
    void HandleGameStarted(bool showTutorial);
    void CofirmWelcomeMessage();
    void ShowTutorial();
    void ShowGDPRFromOptions();
    void OnGDPRChanged();
    void UpdateTimePassed();
    void SaveOnExit();
    GameDataSO* GetGameData() const { return _gameData; }
    // The loaded save has rebuilt the store (furniture, boxes, orders are the player's).
    bool IsWorldInitialized() const { return worldInitialized; }

    // --- economy and progression --------------------------------------------------------------
    void IncreaseDollars(float amount);
    void DecreaseDollars(float amount);
    void IncreasePremium(int amount);
    void DecreasePremium(int amount);
    bool HasEnoughPremium(int amount);
    void UpdateDollars();
    void UpdatePremium();
    void OnCheckoutCompleted(float income, const std::vector<ActionData*>* actions);
    void HandleStoreLevelIncrease();
    int GetCheckoutsForLevel(int level) const;
    void ShowInterstitial();
    void ShowRewarded(RewardedType type, int value);
    void OnRewardedSuccess(RewardedType type, int value);
    void OnRewardedFailed(RewardedType type);

    // --- messages, screens --------------------------------------------------------------------
    void ShowErrorMessage(const std::string& text, bool left, float seconds);
    void ShowInfoMessage(const std::string& text, const std::string& extraText, bool left);
    void HideMessage();
    void ShowTutorialMessage(const std::string& title, const std::string& text);
    void CheckShowMoreProductsInfo(bool openShopInfo);
    std::string GetLocalizedHint(const std::string& key);
    void ShowPriceChangeLabel(ProductData* item);
    void ShowPriceChangeLabel(WashingData* item);
    void ShowPriceChangeLabel(GymMachineData* item);
    void ShowPriceChangeLabel(FuelType* item);
    void OpenComputer();
    void ShowIAPStore();
    void RestoreIAPs();
    void ShowInGame();

    // --- day flow and developer shortcuts -----------------------------------------------------
    void OnDayStateChanged(DayStateType state);
    void OnClientLeft(StoreClient* client);
    void EndDay();
    void HackStoreLevel();
    void SpawnTestFurnitureBox(int index);
    void RunTest() {}

private:
    engine::Routine DelayedShowTutorial();
    engine::Routine DelayedLevelDisplay(int level);
    engine::Routine DelayedNextDay();
    template <class Item>
    void OpenPriceEditor(Item* item);
    int CheckoutsThreshold(int level) const;
    void LockWorld(bool locked);

    bool worldInitialized = false;
    bool servicesSubscribed = false;
};
