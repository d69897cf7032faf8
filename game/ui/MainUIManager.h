#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/core/Ref.h"

class ShopScreen;
class ControlsTutorialScreen;
class ProductData;
class WashingData;
class GymMachineData;
class FuelType;
struct ActionData;

// Not built yet: the interface hub. Stands in by remembering what it was last asked to show,
// which is all a headless run needs.
class MainUIManager : public engine::Behaviour {
    ENGINE_COMPONENT(MainUIManager)
public:
    engine::Ref<::ShopScreen> ShopScreen;
    engine::Ref<::ControlsTutorialScreen> ControlsTutorialScreen;

    static void Reflect(engine::TypeBuilder<MainUIManager>& t);

    // Main screens.
    void ShowInGame();
    void ShowComputerScreen();
    void ShowPriceChange(ProductData* item);
    void ShowPriceChange(WashingData* item);
    void ShowPriceChange(GymMachineData* item);
    void ShowPriceChange(FuelType* item);
    void ShowDayEnd();
    void ShowWelcome();
    // Overlays.
    void ShowBankScreen();
    void ShowControls();
    void HideControls();
    void ShowTutorialMessage(const std::string& title, const std::string& lab);
    // HUD.
    void UpdateDollars(float val);
    void UpdatePremium(int val);
    void UpdateStoreLevel(int lev, float val);
    void ShowInteractionInfo(const std::string& label, const std::string& extraLabel, bool left);
    void ShowErrorMessage(const std::string& lab, bool left, float time);
    void HideInteractionInfo();
    void ShowAvailableActions(const std::vector<ActionData>* actions);
    void ShowEndDayButton(bool flag);

    // What was shown last.
    std::string currentScreen;
    float dollars = 0.f;
    int premium = 0;
    int storeLevel = 0;
    float storeLevelProgress = 0.f;
    std::string infoLine;
    bool infoLineShown = false;
    bool endDayButtonShown = false;
    bool controlsShown = true;
};
