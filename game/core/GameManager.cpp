/*
 * Carries the game from start-up through play to the end of the day, working through other
 * managers found by their Instance pointers. Start asks for the save; once that has loaded and
 * localization is ready, the store is rebuilt and worldInitialized is set. Consent arrives
 * independently of this, so both paths end in OnInitializationDone, which begins play once.
 * Afterwards checkouts, rewards and day changes come in as calls and events. Balances and levels
 * are changed in the DataSaver first, and the UI is then redrawn from it.
 */
#include "game/core/GameManager.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Screen.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameDataSO.h"
#include "game/core/GameTimeManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AdvertisingManager.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/IAPsManager.h"
#include "game/monetisation/RateMyApp.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/player/InteractionSystem.h"
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/FuelOrdersManager.h"
#include "game/store/ClientManager.h"
#include "game/store/Environment.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductManager.h"
#include "game/store/Supermarket.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {
constexpr float kWidestAspectForWideFov = 1.8888888f;  // 17:9
constexpr float kWideFov = 80.f;
constexpr float kFocusSaveGrace = 5.f;   // game seconds after start before leaving saves
// Real seconds, unlike the grace above: absences shorter than this leave the orders and the stored
// close time alone.
constexpr double kShortestTimeAway = 2.0;
constexpr float kTutorialDelay = 0.5f;
constexpr float kLevelDisplayDelay = 0.3f;
constexpr float kNextDayDelay = 0.3f;
constexpr int kTutorialStepForClosedHint = 10;
}  // namespace

// The strings are the names these members are registered under, so whatever refers to a member by
// name must match them exactly, including spellings such as CofirmWelcomeMessage.
void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("_gameData", &GameManager::_gameData);
    t.Field("mainUIManager", &GameManager::mainUIManager);
    t.Field("checkoutsForLevel", &GameManager::checkoutsForLevel);
    t.Field("VirtualCams", &GameManager::VirtualCams);
    t.Field("toolCam", &GameManager::toolCam);
    t.Method("CofirmWelcomeMessage", &GameManager::CofirmWelcomeMessage);
    t.Method("ShowTutorial", &GameManager::ShowTutorial);
    t.Method("ShowGDPRFromOptions", &GameManager::ShowGDPRFromOptions);
    t.Method("OpenComputer", &GameManager::OpenComputer);
    t.Method("ShowIAPStore", &GameManager::ShowIAPStore);
    t.Method("RestoreIAPs", &GameManager::RestoreIAPs);
    t.Method("ShowInGame", &GameManager::ShowInGame);
    t.Method("EndDay", &GameManager::EndDay);
    t.Method("HackStoreLevel", &GameManager::HackStoreLevel);
    t.Method("SpawnTestFurnitureBox", &GameManager::SpawnTestFurnitureBox);
    t.Method("RunTest", &GameManager::RunTest);
}

// ------------------------------------------------------------------ start-up and lifecycle ---

void GameManager::Awake() {
    Singleton::Awake();
    // A duplicate stops here, before it can replace the consent callback that belongs to the real
    // instance.
    if (!IsInstance()) return;
    engine::Application::targetFrameRate = 60;
    // The consent module calls back later; the handle reads empty if this object is gone by then.
    engine::Ref<GameManager> self(this);
    // There is one callback slot, filled by assignment. ShowGDPRFromOptions later overwrites it,
    // so a consent given from the options goes to OnGDPRChanged and does not run the start-up path
    // again.
    GDPRMain::_onFilledConsentsAction = [self] {
        if (self) self->OnGDPRDone();
    };
}

void GameManager::Start() {
    SetFov();
    InitGame();
}

void GameManager::SetFov() {
    // Both sides are cast because integer division would drop the fraction: 1920 by 1080 would
    // give 1 instead of 1.78. At 1.78 the wide view is applied, while 2560 by 1080 gives 2.37 and
    // keeps the authored one.
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    engine::Log::Info(fmt::format("HAs ratio: {} {}", aspect, kWidestAspectForWideFov));
    // Up to 17:9 the authored view is too narrow for the store; wider screens keep it.
    if (aspect > kWidestAspectForWideFov) return;
    engine::Log::Info("Settgin new FOV");
    for (const auto& cam : VirtualCams)
        if (cam) cam->lens().fieldOfView = kWideFov;
    if (toolCam) toolCam->SetFieldOfView(kWideFov);
}

// The subscriptions come before LoadData, so an OnDataLoaded raised while that call is still
// running is not missed.
void GameManager::InitGame() {
    GameTimeManager::e_OnDayStateChanged.Subscribe(this, [this](DayStateType s) { OnDayStateChanged(s); });
    DataSaver::OnDataLoaded.Subscribe(this, [this] { OnDataLoaded(); });
    if (ClientManager* clients = ClientManager::Instance)
        clients->OnClientFinished.Subscribe(this, [this](StoreClient* c) { OnClientLeft(c); });
    if (DataSaver* saver = DataSaver::Instance) saver->LoadData(false);
    else engine::Log::Error("[GameManager] no DataSaver in the scene: the game cannot load");
}

void GameManager::OnDataLoaded() {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayMusic(MusicType::DEFAULT);
    StartCoroutine(ScheduledInitGame());
}

// The store is built only after localization is ready, so text looked up during InitData and
// UpdateUI can already be resolved.
engine::Routine GameManager::ScheduledInitGame() {
    engine::Log::Info(fmt::format("Before localization laod {}", engine::Time::realtimeSinceStartup));
    // A wait is first checked on the next frame, so this waits at least one frame.
    co_await engine::WaitUntil{[] { return LocalizationManager::IsInitialized(); }};
    engine::Log::Info(fmt::format("After localization laod {}", engine::Time::realtimeSinceStartup));
    InitData();
    UpdateUI();
}

// Rebuilds the player's store in a fixed order: shop lists, building size, furniture, boxes, then
// orders. Managers that are absent are skipped. The three events come last, so their listeners
// find the store in place and the orders already shortened by the time spent away.
void GameManager::InitData() {
    ProductManager* products = ProductManager::Instance;
    FurnitureManager* furniture = FurnitureManager::Instance;
    std::vector<ProductData*> allProducts = products ? products->LoadAllProducts() : std::vector<ProductData*>{};
    if (mainUIManager && mainUIManager->ShopScreen) {
        ::ShopScreen* shop = mainUIManager->ShopScreen;
        shop->InitStoreProducts(allProducts);
        if (furniture) shop->InitFurnitureProducts(furniture->AllFurnitureData);
        if (products) shop->InitLicesnes(products->LicensedProducts);
    }
    Environment* env = Environment::Instance;
    if (env && env->Supermarket) env->Supermarket->UpdateSize(true, false);
    if (furniture) furniture->SpawnFurnitureObjects();
    if (env) env->LoadCardboxes();
    if (OrdersManager* orders = OrdersManager::Instance) orders->InitOrders();
    // From here on the scene holds the player's store, so leaving may save it and returning may
    // shorten its orders.
    worldInitialized = true;
    // Must follow the flag above, since UpdateTimePassed returns at once while worldInitialized is
    // false.
    UpdateTimePassed();
    OnStationInitialization.Invoke();
    Initialized.Invoke();
    PostInitialized.Invoke();
}

void GameManager::UpdateUI() {
    UpdateDollars();
    UpdatePremium();
    // Besides drawing the level bar, this can raise the level straight away if the saved checkouts
    // already reach the threshold.
    HandleStoreLevelIncrease();
    OnInitializationDone();
}

void GameManager::OnGDPRDone() {
    engine::Log::Info(fmt::format("GDPR DONE! {}", engine::Time::realtimeSinceStartup));
    // Services come before the start of play, so analytics has been initialized by the time the
    // welcome confirmation reports the day.
    InitServices();
    GDPRCompleted = true;
    // A consent that arrives while the store is still being rebuilt waits for the rebuild;
    // starting then would run the first launch over an empty store.
    if (worldInitialized) OnInitializationDone();
}

void GameManager::InitServices() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance) analytics->Initialize(GDPRMain::IsAnalyticsConsent());
    if (AdvertisingManager* ads = AdvertisingManager::Instance) {
        // Subscribed once: a second consent report must not pay every rewarded video twice.
        if (!servicesSubscribed) {
            ads->OnRewardedShown.Subscribe(this, [this](RewardedType t, int v) { OnRewardedSuccess(t, v); });
            ads->OnRewardedFailure.Subscribe(this, [this](RewardedType t) { OnRewardedFailed(t); });
            servicesSubscribed = true;
        }
        ads->InitAds(GDPRMain::IsAdvertisementConsent());
    }
}

// Called both when the store is ready and when consent arrives. The earlier call fails one of the
// conditions and returns, and the later one passes. Clearing ShouldStart makes further calls do
// nothing, and also tells OnDayStateChanged that a new day is no longer part of start-up.
void GameManager::OnInitializationDone() {
    DataSaver* saver = DataSaver::Instance;
    if (!GDPRCompleted || !saver || !saver->IsDataLoaded() || !worldInitialized || !ShouldStart) return;
    ShouldStart = false;
    if (saver->GetGameRuns() != 0) {
        HandleGameStarted(true);
    } else if (mainUIManager) {
        // The run is not counted here. IncreaseGameRuns waits for CofirmWelcomeMessage, so a
        // player who leaves at the welcome screen has still not used up the first run.
        mainUIManager->ShowWelcome();
    }
}

void GameManager::HandleGameStarted(bool showTutorial) {
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseGameRuns();
    ShowInGame();
    if (showTutorial) StartCoroutine(DelayedShowTutorial());
    CheckShowMoreProductsInfo(true);
}

engine::Routine GameManager::DelayedShowTutorial() {
    co_await engine::WaitForSeconds{kTutorialDelay};
    ShowTutorial();
}

// Completes a first launch. It reports the day itself because OnDayStateChanged reports nothing
// while ShouldStart is set. It passes false to skip the delayed tutorial and opens the controls
// screen instead, after ShowInGame has switched the screens.
void GameManager::CofirmWelcomeMessage() {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::CLICK);
    if (DataSaver* saver = DataSaver::Instance) AnalyticsManager::ReportDayStart(saver->GetDayNumber());
    HandleGameStarted(false);
    if (mainUIManager && mainUIManager->ControlsTutorialScreen) mainUIManager->ControlsTutorialScreen->Show();
}

void GameManager::ShowTutorial() {
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->ShowTutorial();
}

void GameManager::ShowGDPRFromOptions() {
    engine::Ref<GameManager> self(this);
    GDPRMain::_onFilledConsentsAction = [self] {
        if (self) self->OnGDPRChanged();
    };
    GDPRMain::EnableGdprPanel();
}

// Only passes the two new answers on to listeners; InitServices is not run again.
void GameManager::OnGDPRChanged() { OnAnalyticsAdsConsentChanged.Invoke(GDPRMain::IsAnalyticsConsent(), GDPRMain::IsAdvertisementConsent()); }

// Shortens the orders by the real time since the last close time, both after the store is rebuilt
// and whenever focus returns.
void GameManager::UpdateTimePassed() {
    DataSaver* saver = DataSaver::Instance;
    // Before the orders are restored there is nothing to shorten, and resetting the close time
    // then would throw the time away.
    if (!saver || !saver->IsDataLoaded() || !worldInitialized) return;
    engine::Log::Info("Focusing laod close time");
    double away = std::chrono::duration<double>(DataSaver::Clock::now() - saver->GetLastCloseTime()).count();
    // Returning without storing a new time lets short absences add up: after 1.5 seconds nothing
    // happens, and the next check still measures from the same close time. A negative result, from
    // a clock set back, also ends here.
    if (away < kShortestTimeAway) return;
    engine::Log::Info(fmt::format("Time lasted in seconds: {}", away));
    if (OrdersManager* orders = OrdersManager::Instance) orders->UpdateOrders(static_cast<float>(away));
    // Moves the starting point forward so that the same stretch of time is not taken off the
    // orders twice.
    saver->SaveExitTime();
}

void GameManager::SaveOnExit() {
    DataSaver* saver = DataSaver::Instance;
    // Until the store is rebuilt the scene holds no furniture, boxes or orders of the player's;
    // saving them would write an empty store over the real one.
    if (!saver || !saver->IsDataLoaded() || !worldInitialized) return;
    engine::Log::Info(fmt::format("Saving state on exit {}", engine::Time::realtimeSinceStartup));
    saver->SaveExitTime();
    if (GameTimeManager* clock = GameTimeManager::Instance) clock->SaveData(false);
    if (Environment* env = Environment::Instance) env->SaveData(false);
    // The orders go last and get true where the clock and environment got false. Without an
    // OrdersManager the saver is called directly instead, so keep one of these two calls at the
    // end.
    if (OrdersManager* orders = OrdersManager::Instance) orders->SaveData(true);
    else saver->SaveData();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Losing focus in the first five game seconds saves nothing. Regaining it has no such limit,
    // because UpdateTimePassed makes its own checks.
    if (hasFocus) UpdateTimePassed();
    else if (engine::Time::time > kFocusSaveGrace) SaveOnExit();
}

// -------------------------------------------------------------------------- economy ---

void GameManager::IncreaseDollars(float amount) {
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseDollars(amount);
    UpdateDollars();
}

void GameManager::DecreaseDollars(float amount) {
    if (DataSaver* saver = DataSaver::Instance) saver->DecreaseDollars(amount);
    UpdateDollars();
}

void GameManager::IncreasePremium(int amount) {
    if (DataSaver* saver = DataSaver::Instance) saver->IncreasePremium(amount);
    UpdatePremium();
}

void GameManager::DecreasePremium(int amount) {
    if (DataSaver* saver = DataSaver::Instance) saver->DecreasePremium(amount);
    UpdatePremium();
}

bool GameManager::HasEnoughPremium(int amount) {
    DataSaver* saver = DataSaver::Instance;
    // An exact match is enough, so 50 premium pays for a price of 50. Without a saver the answer
    // is no.
    return saver && saver->GetPremium() >= amount;
}

void GameManager::UpdateDollars() {
    DataSaver* saver = DataSaver::Instance;
    if (saver && mainUIManager) mainUIManager->UpdateDollars(saver->GetDollars());
}

void GameManager::UpdatePremium() {
    DataSaver* saver = DataSaver::Instance;
    if (saver && mainUIManager) mainUIManager->UpdatePremium(saver->GetPremium());
}

void GameManager::OnCheckoutCompleted(float income, const std::vector<ActionData*>* actions) {
    IncreaseDollars(income);
    // The count must rise before the level and interstitial steps below, as both read it from the
    // save. Moving this later would make them work with the previous total.
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseCheckouts();
    if (mainUIManager) {
        mainUIManager->HideInteractionInfo();
        mainUIManager->ShowAvailableActions(actions);
    }
    HandleStoreLevelIncrease();
    ShowInterstitial();
    // Passing false keeps an open store with products left quiet; the night, closed and sold-out
    // hints can still appear.
    CheckShowMoreProductsInfo(false);
    OnCheckoutDone.Invoke();
}

// Continues the table past its end by repeating the gap between its last two entries. With {5, 10,
// 20} the step is 10, so level 3 needs 20 + 1 * 10 = 30 and level 4 needs 40. It reads the last
// two entries, so the table must hold at least two; HandleStoreLevelIncrease checks this before
// calling.
int GameManager::GetCheckoutsForLevel(int level) const {
    const int n = static_cast<int>(checkoutsForLevel.size());
    const int last = checkoutsForLevel[static_cast<std::size_t>(n - 1)];
    const int step = last - checkoutsForLevel[static_cast<std::size_t>(n - 2)];
    return last + (level - n + 1) * step;
}

// Levels up to n - 1 are read straight from the table, and higher ones are extrapolated. With
// three entries, level 2 is the last one read directly.
int GameManager::CheckoutsThreshold(int level) const {
    const int n = static_cast<int>(checkoutsForLevel.size());
    return level <= n - 1 ? checkoutsForLevel[static_cast<std::size_t>(level)] : GetCheckoutsForLevel(level);
}

// Compares the saved checkout count with the threshold of the current level, then either redraws
// the bar or raises the level. It raises one level per call, even if the count has passed several
// thresholds; the next call takes the next one.
void GameManager::HandleStoreLevelIncrease() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    const int n = static_cast<int>(checkoutsForLevel.size());
    if (n < 2) {
        engine::Log::Error("[GameManager] checkoutsForLevel needs at least two entries");
        return;
    }
    const int level = saver->GetStoreLevel();
    const int checkouts = saver->GetCheckouts();
    const int next = CheckoutsThreshold(level);
    // Within the table the bar is measured from zero; beyond it, from the previous threshold. With
    // {5, 10, 20}, 7 checkouts at level 1 give 7 / 10 = 0.7, while 25 at level 3 give (25 - 20) /
    // (30 - 20) = 0.5.
    int base = 0;
    if (level == n) base = checkoutsForLevel[static_cast<std::size_t>(n - 1)];
    else if (level > n) base = GetCheckoutsForLevel(level - 1);
    const float progress = static_cast<float>(checkouts - base) / static_cast<float>(next - base);
    if (checkouts < next) {
        // The UI shows the stored level plus one, as stored levels start at zero in the table.
        if (mainUIManager) mainUIManager->UpdateStoreLevel(level + 1, progress);
        return;
    }
    saver->IncreaseStoreLevel();
    const int newLevel = saver->GetStoreLevel();
    // The level-up is drawn in two steps. The line below first shows newLevel, the number already
    // on screen, with a bar at 1 or more. After 0.3 seconds this routine shows the next number
    // with an empty bar.
    StartCoroutine(DelayedLevelDisplay(newLevel + 1));
    if (mainUIManager) mainUIManager->UpdateStoreLevel(newLevel, progress);
    StoreLevelChanged.Invoke();
}

engine::Routine GameManager::DelayedLevelDisplay(int level) {
    co_await engine::WaitForSeconds{kLevelDisplayDelay};
    if (mainUIManager) mainUIManager->UpdateStoreLevel(level, 0.f);
}

void GameManager::ShowInterstitial() {
    DataSaver* saver = DataSaver::Instance;
    // HasAds decides whether this player gets interstitials at all. The advertising manager is
    // then given the checkout count and makes the attempt.
    if (!saver || !saver->HasAds()) return;
    if (AdvertisingManager* ads = AdvertisingManager::Instance) ads->TryShowInterstitial(saver->GetCheckouts());
}

void GameManager::ShowRewarded(RewardedType type, int value) {
    if (AdvertisingManager* ads = AdvertisingManager::Instance) ads->ShowReawardedVideo(type, value);
}

// Pays out a watched video. Only the dollar and premium rewards use value; the three speed-up
// rewards act on the current order of their own manager.
void GameManager::OnRewardedSuccess(RewardedType type, int value) {
    switch (type) {
        case RewardedType::SPEED_UP_DEILIVERY:
            if (OrdersManager* orders = OrdersManager::Instance) orders->SpeedUpCurrentOrder();
            break;
        case RewardedType::ADDITIONAL_DOLLARS_10:
            IncreaseDollars(static_cast<float>(value));
            break;
        case RewardedType::ADDITIONAL_PREMIUM_10:
            IncreasePremium(value);
            break;
        case RewardedType::SPEED_UP_FUEL_DELIVERY:
            if (FuelOrdersManager* fuel = FuelOrdersManager::Instance) fuel->SpeedupCurrentOrder();
            break;
        case RewardedType::SPEED_UP_CLEANING_FLUID_DELIVERY:
            if (CleaningFluidOrdersManager* fluid = CleaningFluidOrdersManager::Instance) fluid->SpeedupCurrentOrder();
            break;
    }
}

void GameManager::OnRewardedFailed(RewardedType) {}

// ------------------------------------------------------------------ messages and screens ---

void GameManager::ShowErrorMessage(const std::string& text, bool left, float seconds) {
    if (mainUIManager) mainUIManager->ShowErrorMessage(text, left, seconds);
}

void GameManager::ShowInfoMessage(const std::string& text, const std::string& extraText, bool left) {
    if (mainUIManager) mainUIManager->ShowInteractionInfo(text, extraText, left);
}

void GameManager::HideMessage() {
    if (mainUIManager) mainUIManager->HideInteractionInfo();
}

void GameManager::ShowTutorialMessage(const std::string& title, const std::string& text) {
    if (mainUIManager) mainUIManager->ShowTutorialMessage(title, text);
}

// Picks one hint by priority: night, then a closed store, then products still to sell, then
// everything sold. Night comes first, so a store that is closed at night shows the customer hint.
// openShopInfo both resets the interaction system for a new message and allows the hint for an
// open store.
void GameManager::CheckShowMoreProductsInfo(bool openShopInfo) {
    if (openShopInfo)
        if (InteractionSystem* interaction = InteractionSystem::Instance) interaction->ResetForNewMessage();
    DataSaver* saver = DataSaver::Instance;
    GameTimeManager* clock = GameTimeManager::Instance;
    Environment* env = Environment::Instance;
    const char* key = nullptr;
    if (clock && clock->CurrentDayState == DayStateType::Night) {
        key = "HINT_NO_NEW_CUSTOMERS";
    } else if (saver && !saver->GetShopOpen()) {
        // A closed store is not mentioned early in the tutorial: at step 9 nothing is shown, from
        // step 10 on the hint appears.
        if (saver->GetTutorialStep() < kTutorialStepForClosedHint) return;
        key = "HINT_STORE_CLOSED";
    } else if (env && env->AreMoreProductsToCheckout()) {
        if (!openShopInfo) return;
        key = "HINT_STORE_OPEN";
    } else {
        engine::Log::Info("Showing no more products info");
        key = "HINT_ALL_PRODUCTS_SOLD";
    }
    ShowInfoMessage(GetLocalizedHint(key), "", false);
}

std::string GameManager::GetLocalizedHint(const std::string& key) { return LocalizationManager::GetLocalizedString(key); }

// The lock is a plain flag and does not count its callers, so one unlock undoes any number of
// locks. Here ShowInGame is what releases it, so a screen that locks the world has to lead back
// there.
void GameManager::LockWorld(bool locked) {
    if (InteractionSystem* interaction = InteractionSystem::Instance) interaction->inputLocked = locked;
}

// Shared by the four ShowPriceChangeLabel overloads, which differ only in the item type handed to
// the UI. The template is defined in this source file, so a new kind of item needs its own
// overload here.
template <class Item>
void GameManager::OpenPriceEditor(Item* item) {
    LockWorld(true);
    if (mainUIManager) mainUIManager->ShowPriceChange(item);
    TutorialManager* tutorial = TutorialManager::Instance;
    // If the tutorial shows its slider hint, that message must stay. In the other cases, including
    // no tutorial manager, the old interaction message is removed.
    if (!tutorial || !tutorial->ShowInitialInteractionHint(InitialIteractionHint::SetPriceUseSlider, false)) HideMessage();
}

void GameManager::ShowPriceChangeLabel(ProductData* item) { OpenPriceEditor(item); }
void GameManager::ShowPriceChangeLabel(WashingData* item) { OpenPriceEditor(item); }
void GameManager::ShowPriceChangeLabel(GymMachineData* item) { OpenPriceEditor(item); }
void GameManager::ShowPriceChangeLabel(FuelType* item) { OpenPriceEditor(item); }

void GameManager::OpenComputer() {
    LockWorld(true);
    if (mainUIManager) mainUIManager->ShowComputerScreen();
}

void GameManager::ShowIAPStore() {
    if (mainUIManager) mainUIManager->ShowBankScreen();
}

void GameManager::RestoreIAPs() {
    if (IAPsManager* iaps = IAPsManager::Instance) iaps->RestorePurchases();
}

void GameManager::ShowInGame() {
    LockWorld(false);
    if (mainUIManager) mainUIManager->ShowInGame();
}

// ---------------------------------------------------------------------------- day flow ---

void GameManager::OnDayStateChanged(DayStateType state) {
    engine::Log::Info(fmt::format("Handlign new day state: {}", DayStateName(state)));
    ClientManager* clients = ClientManager::Instance;
    if (state == DayStateType::Day) {
        engine::Log::Info("Starting new day!");
        if (!ShouldStart) {
            // The clock announces the new day before it writes it into the save, so the day
            // number comes from the clock: the saved one is still yesterday's at this point.
            int day = 0;
            if (GameTimeManager* clock = GameTimeManager::Instance) day = static_cast<int>(clock->CurrentDayNumber);
            else if (DataSaver* saver = DataSaver::Instance) day = saver->GetDayNumber();
            AnalyticsManager::ReportDayStart(day);
            if (RateMyApp* rate = RateMyApp::Instance) rate->ShowRateApp();
        }
    } else if (!clients || !clients->HasShopingClients()) {
        if (mainUIManager) mainUIManager->ShowEndDayButton(true);
    }
    CheckShowMoreProductsInfo(true);
}

// Completes the night case of OnDayStateChanged: the last shopper to leave brings up the end-day
// button. This relies on HasShopingClients no longer counting the client who is leaving when the
// event is raised.
void GameManager::OnClientLeft(StoreClient*) {
    GameTimeManager* clock = GameTimeManager::Instance;
    ClientManager* clients = ClientManager::Instance;
    if (!clock || clock->CurrentDayState != DayStateType::Night) return;
    if (clients && clients->HasShopingClients()) return;
    if (mainUIManager) mainUIManager->ShowEndDayButton(true);
}

// Shuts the store and locks input while the day-end screen is up. The button is hidden before the
// delay begins, so it is not on offer while DelayedNextDay is waiting.
void GameManager::EndDay() {
    Environment* env = Environment::Instance;
    if (env && env->Supermarket) env->Supermarket->Close();
    LockWorld(true);
    if (mainUIManager) {
        mainUIManager->ShowEndDayButton(false);
        mainUIManager->ShowDayEnd();
    }
    StartCoroutine(DelayedNextDay());
}

engine::Routine GameManager::DelayedNextDay() {
    co_await engine::WaitForSeconds{kNextDayDelay};
    // The world is unlocked and the game screen restored before the clock moves on, so whatever
    // the new day shows is not replaced by ShowInGame.
    ShowInGame();
    if (GameTimeManager* clock = GameTimeManager::Instance) clock->HandleNextDay();
}

// Raises the level without looking at the thresholds or changing the checkout count. The bar is
// drawn full, and the next HandleStoreLevelIncrease recalculates it from the unchanged count.
void GameManager::HackStoreLevel() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    saver->IncreaseStoreLevel();
    if (mainUIManager) mainUIManager->UpdateStoreLevel(saver->GetStoreLevel(), 1.f);
    StoreLevelChanged.Invoke();
}

void GameManager::SpawnTestFurnitureBox(int index) {
    FurnitureManager* furniture = FurnitureManager::Instance;
    Environment* env = Environment::Instance;
    // An index below zero or past the end of the furniture list is ignored, so with 10 entries
    // only 0 to 9 spawn a box.
    if (!furniture || !env || index < 0 || index >= static_cast<int>(furniture->AllFurnitureData.size())) return;
    env->SpawnSingleCardbox(furniture->AllFurnitureData[static_cast<std::size_t>(index)]);
}
