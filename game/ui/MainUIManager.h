/*
 * Gives the game one interface object to call instead of the separate screens. The calls fall into
 * three groups: main screens, which replace one another through CurrentScreen; overlays, which
 * leave it alone; and HUD forwarders, which hand values to the part that draws them. The
 * references are public and bound by name in Reflect.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/views/AnimatedView.h"
#include "game/station/HelpTypes.h"

// Declared rather than included, which keeps the screens' headers out of everything that includes
// this one; the .cpp includes those whose members it calls.
class BaseUIScreen;
class ActionsScreen;
class ShopScreen;
class EditPriceScreen;
class CurrencyCounters;
class GiveChangeScreen;
class TerminalScreen;
class MessageScreen;
class NextDeliveryScreen;
class TutorialMessageScreen;
class DayEndScreen;
class FuelingScreen;
class StoreLevelView;
class SettingsScreen;
class ControlsTutorialScreen;
class DialogScreen;
class HoldControl;
class WashingProgressUI;
class WarehouseScreen;
class ProductData;
class WashingData;
class GymMachineData;
class FuelType;
class CartEntry;
class SectionData;
class ActionData;

// The interface hub on the interface's root object: holds every screen and HUD part, keeps one
// main screen on display at a time, shows the overlays beside it and forwards the game's requests
// to the part that draws them. Reached through GameManager's mainUIManager.
class MainUIManager : public engine::Behaviour {
    ENGINE_COMPONENT(MainUIManager)
public:
    static void Reflect(engine::TypeBuilder<MainUIManager>& t);

    // The main screen now up, or empty before the first switch. ShowScreenOverlap hides whatever
    // is stored here, so assigning it directly would leave the old screen showing.
    engine::Ref<BaseUIScreen> CurrentScreen;
    // The leading :: names the class, since from here on the plain name means this field inside
    // the class. Fields named differently from their type do not need it.
    engine::Ref<::ActionsScreen> ActionsScreen;
    engine::Ref<::ShopScreen> ShopScreen;
    engine::Ref<EditPriceScreen> PriceScreen;
    engine::Ref<::CurrencyCounters> CurrencyCounters;
    engine::Ref<::GiveChangeScreen> GiveChangeScreen;
    engine::Ref<::TerminalScreen> TerminalScreen;
    engine::Ref<MessageScreen> BottomMessageScreen;
    engine::Ref<NextDeliveryScreen> DeliveryScreen;
    engine::Ref<TutorialMessageScreen> TutorialScreen;
    // Held as the base type because the manager only shows and hides it; the same goes for
    // ControlsView.
    engine::Ref<BaseUIScreen> WelcomeScreen;
    engine::Ref<::DayEndScreen> DayEndScreen;
    engine::Ref<::FuelingScreen> FuelingScreen;
    engine::Ref<engine::AnimatedView> ClientNeedHelpInfo;
    engine::Ref<StoreLevelView> StoreLevel;
    engine::Ref<::SettingsScreen> SettingsScreen;
    engine::Ref<::ControlsTutorialScreen> ControlsTutorialScreen;
    engine::Ref<::DialogScreen> DialogScreen;
    engine::Ref<::HoldControl> HoldControl;
    engine::Ref<WashingProgressUI> WashingProgress;
    engine::Ref<BaseUIScreen> ControlsView;
    engine::Ref<engine::Text> helpNeededText;
    engine::Ref<::WarehouseScreen> WarehouseScreen;
    // The timer that will hide the help toast; empty when none is pending.
    engine::RoutineHandle delayedHideClientNeedHelpInfoRoutine;

    static constexpr float kHelpToastSeconds = 3.f;

    void Start() override;

    // Main screens.
    void ShowScreenOverlap(BaseUIScreen* scr);
    void ShowInGame();
    void ShowComputerScreen();
    // The overload is picked by the item's static type, so a bare nullptr would be ambiguous.
    void ShowPriceChange(ProductData* item);
    void ShowPriceChange(WashingData* item);
    void ShowPriceChange(GymMachineData* item);
    void ShowPriceChange(FuelType* item);
    void ShowDayEnd();
    void ShowWelcome();

    // Overlays.
    void ShowGiveChange();
    void ShowTerminal();
    void ShowSettings();
    void ShowWarehouse();
    void ShowBankScreen();
    void ShowControls();
    void HideControls();
    // The toast hides itself after kHelpToastSeconds, and another call restarts that time.
    void ShowClientNeedHelpInfo(HelpTypes helpType);
    void ShowTutorialMessage(const std::string& title, const std::string& lab);
    void PunchTutorial();
    void HideTutorial();

    // HUD forwarders.
    void UpdateDollars(float val);
    void UpdatePremium(int val);
    void UpdateStoreLevel(int lev, float val);
    void ShowInteractionInfo(const std::string& label, const std::string& extraLabel, bool left);
    void ShowErrorMessage(const std::string& lab, bool left, float time);
    void HideInteractionInfo();
    void ShowAvailableActions(const std::vector<ActionData*>* actions);
    void ShowEndDayButton(bool flag);
    void UpdateNextDelivery(CartEntry* entry);
    void ShowDeliveryReady();
    void InitSections(const std::vector<SectionData*>& secs);
    void StartLongClick();
    void UpdateLongClick(float val);
    void EndLongClick();

private:
    void OnSelectedLocaleChanged();
    void PlayNotification();
    engine::Routine DelayedHideClientNeedHelpInfo();
};
