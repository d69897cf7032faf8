/*
 * Switches the game between its main screens and passes requests on to the overlays and HUD parts.
 * Main screens go through ShowScreenOverlap, which hides CurrentScreen before showing the next,
 * while overlays such as settings or the change panel are shown directly and leave CurrentScreen
 * as it is. References are tested before use, so a part that is not set turns its request into a
 * no-op. A coroutine takes the help toast down again after a fixed time.
 */
#include "game/ui/MainUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/CurrencyCounters.h"
#include "game/ui/DayEndScreen.h"
#include "game/ui/DialogScreen.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/HoldControl.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/NextDeliveryScreen.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/StoreLevelView.h"
#include "game/ui/TerminalScreen.h"
#include "game/ui/WarehouseScreen.h"
#include "game/ui/WashingProgressUI.h"
#include "game/ui/tutorial/ControlsTutorialScreen.h"
#include "game/ui/tutorial/TutorialMessageScreen.h"

ENGINE_REGISTER_COMPONENT(MainUIManager);

// CurrentScreen and the toast's routine handle are left out because they are run-time state, set
// by the methods below.
void MainUIManager::Reflect(engine::TypeBuilder<MainUIManager>& t) {
    t.Field("ActionsScreen", &MainUIManager::ActionsScreen);
    t.Field("ShopScreen", &MainUIManager::ShopScreen);
    t.Field("PriceScreen", &MainUIManager::PriceScreen);
    t.Field("CurrencyCounters", &MainUIManager::CurrencyCounters);
    t.Field("GiveChangeScreen", &MainUIManager::GiveChangeScreen);
    t.Field("TerminalScreen", &MainUIManager::TerminalScreen);
    t.Field("BottomMessageScreen", &MainUIManager::BottomMessageScreen);
    t.Field("DeliveryScreen", &MainUIManager::DeliveryScreen);
    t.Field("TutorialScreen", &MainUIManager::TutorialScreen);
    t.Field("WelcomeScreen", &MainUIManager::WelcomeScreen);
    t.Field("DayEndScreen", &MainUIManager::DayEndScreen);
    t.Field("FuelingScreen", &MainUIManager::FuelingScreen);
    t.Field("ClientNeedHelpInfo", &MainUIManager::ClientNeedHelpInfo);
    t.Field("StoreLevel", &MainUIManager::StoreLevel);
    t.Field("SettingsScreen", &MainUIManager::SettingsScreen);
    t.Field("ControlsTutorialScreen", &MainUIManager::ControlsTutorialScreen);
    t.Field("DialogScreen", &MainUIManager::DialogScreen);
    t.Field("HoldControl", &MainUIManager::HoldControl);
    t.Field("WashingProgress", &MainUIManager::WashingProgress);
    t.Field("ControlsView", &MainUIManager::ControlsView);
    t.Field("helpNeededText", &MainUIManager::helpNeededText);
    t.Field("WarehouseScreen", &MainUIManager::WarehouseScreen);
    t.Method("ShowSettings", &MainUIManager::ShowSettings);
    t.Method("ShowInGame", &MainUIManager::ShowInGame);
    t.Method("ShowWarehouse", &MainUIManager::ShowWarehouse);
}

void MainUIManager::Start() {
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { OnSelectedLocaleChanged(); });
}

// A line in the old language must not stay under the settings screen where the language is picked.
void MainUIManager::OnSelectedLocaleChanged() {
    // A language change made while the settings are not visible leaves the message alone.
    if (SettingsScreen && SettingsScreen->IsVisible() && BottomMessageScreen) BottomMessageScreen->HideInfo();
}

void MainUIManager::PlayNotification() {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::NOTIFICATION);
}

// ------------------------------------------------------------------------------ main screens ---

void MainUIManager::ShowScreenOverlap(BaseUIScreen* scr) {
    // The old screen is hidden before the new one is shown, and CurrentScreen is updated before
    // Show, so code run by Show already finds the new screen there. Passing the current screen
    // hides and shows it again; passing null hides it and leaves no main screen.
    if (CurrentScreen) CurrentScreen->Hide();
    CurrentScreen = scr;
    if (scr) scr->Show();
}

// The actions HUD is itself a main screen, so going back to the game is an ordinary switch that
// hides whatever was up.
void MainUIManager::ShowInGame() { ShowScreenOverlap(ActionsScreen); }

void MainUIManager::ShowComputerScreen() {
    // The tab is chosen before the screen is shown, so the shop opens on tab 0 whichever tab was
    // used last.
    if (ShopScreen) ShopScreen->ForceTab(0);
    ShowScreenOverlap(ShopScreen);
}

void MainUIManager::ShowPriceChange(ProductData* item) {
    // Init comes before the switch so that the price screen has its item by the time it appears.
    // The other three overloads follow the same order and differ only in the type of the item.
    if (PriceScreen) PriceScreen->Init(item);
    ShowScreenOverlap(PriceScreen);
}

void MainUIManager::ShowPriceChange(WashingData* item) {
    if (PriceScreen) PriceScreen->Init(item);
    ShowScreenOverlap(PriceScreen);
}

void MainUIManager::ShowPriceChange(GymMachineData* item) {
    if (PriceScreen) PriceScreen->Init(item);
    ShowScreenOverlap(PriceScreen);
}

void MainUIManager::ShowPriceChange(FuelType* item) {
    if (PriceScreen) PriceScreen->Init(item);
    ShowScreenOverlap(PriceScreen);
}

void MainUIManager::ShowDayEnd() {
    // The sound does not depend on the screen: it plays even if DayEndScreen is not set.
    PlayNotification();
    ShowScreenOverlap(DayEndScreen);
}

void MainUIManager::ShowWelcome() {
    PlayNotification();
    ShowScreenOverlap(WelcomeScreen);
}

// ---------------------------------------------------------------------------------- overlays ---

void MainUIManager::ShowGiveChange() {
    // CurrentScreen stays up beside the panel. The panel hides itself once the till accepts the
    // change, so there is no matching hide method here.
    if (GiveChangeScreen) GiveChangeScreen->Show();
}

void MainUIManager::ShowTerminal() {
    if (TerminalScreen) TerminalScreen->Show();
}

void MainUIManager::ShowSettings() {
    if (SettingsScreen) SettingsScreen->Show();
}

void MainUIManager::ShowWarehouse() {
    if (WarehouseScreen) WarehouseScreen->Show();
}

void MainUIManager::ShowBankScreen() {
    // Goes straight to the shop screen's own ShowBank, without the switch in ShowScreenOverlap, so
    // the current main screen is not hidden here.
    if (ShopScreen) ShopScreen->ShowBank();
}

void MainUIManager::ShowControls() {
    if (ControlsView) ControlsView->Show();
}

void MainUIManager::HideControls() {
    if (ControlsView) ControlsView->Hide();
}

void MainUIManager::ShowClientNeedHelpInfo(HelpTypes helpType) {
    // The pending timer is stopped first, or it would cut the new toast short: shown at 0 s and
    // again at 2 s, the toast would vanish at 3 s, whereas the restarted timer keeps it until 5 s.
    if (delayedHideClientNeedHelpInfoRoutine) StopCoroutine(delayedHideClientNeedHelpInfoRoutine);
    // Cleared here as well, because the return below can leave without starting a new timer.
    delayedHideClientNeedHelpInfoRoutine = {};
    if (helpNeededText) {
        // A help type other than these two leaves the previous text in place.
        if (helpType == HelpTypes::WithWashing)
            helpNeededText->SetText(LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_CAR_WASH"));
        else if (helpType == HelpTypes::WithFueling)
            helpNeededText->SetText(LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_FUELING"));
    }
    if (!ClientNeedHelpInfo) return;
    // Hidden at once and shown again so that the show animation replays.
    ClientNeedHelpInfo->InstantHide();
    ClientNeedHelpInfo->Show();
    delayedHideClientNeedHelpInfoRoutine = StartCoroutine(DelayedHideClientNeedHelpInfo());
}

engine::Routine MainUIManager::DelayedHideClientNeedHelpInfo() {
    co_await engine::WaitForSeconds{kHelpToastSeconds};
    if (ClientNeedHelpInfo) ClientNeedHelpInfo->Hide();
    // The routine forgets its own handle at its end, so the next toast does not try to stop a
    // routine that has finished.
    delayedHideClientNeedHelpInfoRoutine = {};
}

void MainUIManager::ShowTutorialMessage(const std::string& title, const std::string& lab) {
    if (TutorialScreen) TutorialScreen->ShowMessage(title, lab);
}

void MainUIManager::PunchTutorial() {
    if (TutorialScreen) TutorialScreen->Punch();
}

void MainUIManager::HideTutorial() {
    if (TutorialScreen) TutorialScreen->Hide();
}

// ------------------------------------------------------------------------------ HUD forwards ---

void MainUIManager::UpdateDollars(float val) {
    if (CurrencyCounters) CurrencyCounters->UpdateDollars(val);
}

void MainUIManager::UpdatePremium(int val) {
    if (CurrencyCounters) CurrencyCounters->UpdatePremium(val);
}

void MainUIManager::UpdateStoreLevel(int lev, float val) {
    if (StoreLevel) StoreLevel->UpdateValue(lev, val);
}

void MainUIManager::ShowInteractionInfo(const std::string& label, const std::string& extraLabel, bool left) {
    if (BottomMessageScreen) BottomMessageScreen->ShowInteractionPossible(label, extraLabel, left);
}

void MainUIManager::ShowErrorMessage(const std::string& lab, bool left, float time) {
    if (BottomMessageScreen) BottomMessageScreen->ShowError(lab, left, time);
}

void MainUIManager::HideInteractionInfo() {
    if (BottomMessageScreen) BottomMessageScreen->HideInfo();
}

void MainUIManager::ShowAvailableActions(const std::vector<ActionData*>* actions) {
    // The list is passed on by pointer, neither copied nor tested for null here.
    if (ActionsScreen) ActionsScreen->ShowActions(actions);
}

void MainUIManager::ShowEndDayButton(bool flag) {
    // Switches the button's object directly, whether or not the actions HUD is the current main
    // screen.
    if (ActionsScreen && ActionsScreen->EndDayAction) ActionsScreen->EndDayAction->SetActive(flag);
}

void MainUIManager::UpdateNextDelivery(CartEntry* entry) {
    if (DeliveryScreen) DeliveryScreen->UpdateNextDelivery(entry);
}

void MainUIManager::ShowDeliveryReady() {
    PlayNotification();
    if (DeliveryScreen) DeliveryScreen->ShowDeliveryReady();
}

void MainUIManager::InitSections(const std::vector<SectionData*>& secs) {
    if (ShopScreen) ShopScreen->InitSections(secs);
}

void MainUIManager::StartLongClick() {
    // A long click runs through three calls: this one shows the ring at 0, UpdateLongClick moves
    // it, and EndLongClick hides it.
    if (HoldControl) HoldControl->StartHold();
}

void MainUIManager::UpdateLongClick(float val) {
    if (HoldControl) HoldControl->UpdateVal(val);
}

void MainUIManager::EndLongClick() {
    // The visibility test lets callers end a long click that never started, or end it twice,
    // without effect.
    if (HoldControl && HoldControl->IsVisible()) HoldControl->EndHold();
}
