#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/views/ViewToggle.h"
#include "game/ui/BaseUIScreen.h"

// The settings overlay: music, sound effects, two joysticks, lower resolution, look sensitivity,
// language and the consent screen. It also applies the stored settings when the save loads.
class SettingsScreen : public BaseUIScreen {
    ENGINE_COMPONENT(SettingsScreen)
public:
    static void Reflect(engine::TypeBuilder<SettingsScreen>& t);

    engine::Ref<engine::ViewToggle> MusicToggle;
    engine::Ref<engine::ViewToggle> SfxToggle;
    engine::Ref<engine::ViewToggle> DualJoystickToggle;
    engine::Ref<engine::ViewToggle> LoweRes;
    engine::Ref<engine::Slider> SensitivitySlider;
    bool dataLoaded = false;
    int taps = 0;

    static constexpr float kLowestSensitivity = 0.3f;
    static constexpr int kTapsPerLevel = 5;

    void Awake() override;

    void DataLoaded();
    void SensitivityValueChange();
    void MusicSwitch(bool value);
    void SoundSwitch(bool value);
    void ControlsSwitch(bool value);
    void SwitchLower(bool value);
    void ConfirmSettigns();
    void ShowPrivacy();
    void HandleHack();
};
