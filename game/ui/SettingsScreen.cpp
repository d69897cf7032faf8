/*
 * Carries settings between the saved data, the controls on screen and the systems they act on.
 * Awake only subscribes; DataLoaded then sets the controls from the save, applies the values to
 * input, sound and quality, and attaches the toggle handlers last. From then on a change goes at
 * once to both the saver and its system, and ConfirmSettigns asks the saver to write the data.
 * Music and sound are stored as "off" flags, so their values are reversed on the way in and out.
 */
#include "game/ui/SettingsScreen.h"

#include "game/core/GameManager.h"
#include "game/core/QualityManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/player/PlayerInputSystem.h"

ENGINE_REGISTER_COMPONENT(SettingsScreen);

void SettingsScreen::Reflect(engine::TypeBuilder<SettingsScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("MusicToggle", &SettingsScreen::MusicToggle);
    t.Field("SfxToggle", &SettingsScreen::SfxToggle);
    t.Field("DualJoystickToggle", &SettingsScreen::DualJoystickToggle);
    t.Field("LoweRes", &SettingsScreen::LoweRes);
    t.Field("SensitivitySlider", &SettingsScreen::SensitivitySlider);
    t.Method("ConfirmSettigns", &SettingsScreen::ConfirmSettigns);
    t.Method("ShowPrivacy", &SettingsScreen::ShowPrivacy);
    t.Method("HandleHack", &SettingsScreen::HandleHack);
}

void SettingsScreen::Awake() {
    BaseUIScreen::Awake();
    // The handlers keep this reference and test it before each use, instead of relying on a raw
    // this.
    engine::Ref<SettingsScreen> self(this);
    DataSaver::OnDataLoaded.Subscribe(this, [self] {
        if (self) self->DataLoaded();
    });
    if (SensitivitySlider) {
        // The slider is connected before the save has loaded; dataLoaded keeps such early changes
        // out of the saved data.
        SensitivitySlider->onValueChanged.Subscribe(this, [self](float) {
            if (self) self->SensitivityValueChange();
        });
    }
}

void SettingsScreen::DataLoaded() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    // Set before the slider is touched below, because SensitivityValueChange stores a value only
    // once this is true.
    dataLoaded = true;
    const bool musicOff = saver->HasMusicOff();
    const bool sfxOff = saver->HasSoundOff();
    const bool doubleJoystick = saver->HasDoubleJoystick();
    const bool lowerResolution = saver->HasLowerResolution();
    if (MusicToggle) MusicToggle->SetIsOn(!musicOff, false, false);
    if (SfxToggle) SfxToggle->SetIsOn(!sfxOff, false, false);
    if (DualJoystickToggle) DualJoystickToggle->SetIsOn(doubleJoystick, false, false);
    if (LoweRes) LoweRes->SetIsOn(lowerResolution, false, false);

    float sensitivity = saver->GetRotationSensitivity();
    // A value that is too low goes to 1, not to the limit: 0 or 0.2 becomes 1, while 0.3 itself is
    // kept.
    if (sensitivity < kLowestSensitivity) sensitivity = 1.f;
    if (SensitivitySlider) {
        SensitivitySlider->SetValue(sensitivity);
        // The slider reports only a change; a corrected value must reach the model either way.
        SensitivityValueChange();
        // The look speed takes what the slider holds: a stored value outside its range is
        // clamped there, and the player must get the speed the slider shows.
        sensitivity = SensitivitySlider->value();
    }
    // Without a slider this is the only call that applies the stored look speed.
    if (PlayerInputSystem* input = PlayerInputSystem::Instance) input->ChangeRotationSensitivity(sensitivity);

    // Only a stored "lower" is applied; otherwise the quality manager is left as it is.
    if (lowerResolution) {
        if (QualityManager* quality = QualityManager::Instance) quality->SetLowerResolution(true);
    }
    if (SoundEngine* sound = SoundEngine::Instance) {
        sound->SetMusic(!musicOff);
        sound->SetSound(!sfxOff);
    }
    // The argument is the reverse of the stored flag: two joysticks pass false, one passes true.
    if (PlayerInputSystem* input = PlayerInputSystem::Instance) input->ChangeControllerType(!doubleJoystick);

    engine::Ref<SettingsScreen> self(this);
    auto attach = [&](engine::Ref<engine::ViewToggle>& toggle, void (SettingsScreen::*handler)(bool)) {
        if (!toggle) return;
        // DataLoaded may run again after another load. Removing this screen's earlier handlers
        // first keeps one per toggle, so a single switch is not handled twice.
        toggle->onValueChanged.UnsubscribeAll(this);
        toggle->onValueChanged.Subscribe(this, [self, handler](bool v) {
            if (self) (self.Get()->*handler)(v);
        });
    };
    // Attached after the toggles have been set, so on the first load filling them in cannot run
    // the handlers and write the same values back.
    attach(MusicToggle, &SettingsScreen::MusicSwitch);
    attach(SfxToggle, &SettingsScreen::SoundSwitch);
    attach(DualJoystickToggle, &SettingsScreen::ControlsSwitch);
    attach(LoweRes, &SettingsScreen::SwitchLower);
}

void SettingsScreen::SensitivityValueChange() {
    if (!SensitivitySlider) return;
    const float value = SensitivitySlider->value();
    if (PlayerInputSystem* input = PlayerInputSystem::Instance) input->ChangeRotationSensitivity(value);
    // The look speed changes at once, but storing waits for the load, or the slider's starting
    // value could replace the player's saved one.
    if (dataLoaded) {
        if (DataSaver* saver = DataSaver::Instance) saver->SetRotationSensitivity(value);
    }
}

void SettingsScreen::MusicSwitch(bool value) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    // The toggle says "on" and the save says "off", hence the reversal. The sound engine then gets
    // what the saver reports back, so both agree.
    saver->SetMusicOff(!value);
    if (SoundEngine* sound = SoundEngine::Instance) sound->SetMusic(!saver->HasMusicOff());
}

void SettingsScreen::SoundSwitch(bool value) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    saver->SetSfxOff(!value);
    if (SoundEngine* sound = SoundEngine::Instance) sound->SetSound(!saver->HasSoundOff());
}

void SettingsScreen::ControlsSwitch(bool value) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    saver->SetDoubleJoystick(value);
    // Reversed as in DataLoaded, and read back from the saver after the change.
    if (PlayerInputSystem* input = PlayerInputSystem::Instance) input->ChangeControllerType(!saver->HasDoubleJoystick());
}

void SettingsScreen::SwitchLower(bool value) {
    // The two steps are independent: without a saver the resolution still changes, but it is not
    // stored.
    if (DataSaver* saver = DataSaver::Instance) saver->SetLowerResolution(value);
    if (QualityManager* quality = QualityManager::Instance) quality->SetLowerResolution(value);
}

void SettingsScreen::ConfirmSettigns() {
    // The handlers have already put the values in the saver, so only the write is left; the screen
    // closes even when there is no saver.
    if (DataSaver* saver = DataSaver::Instance) saver->SaveData();
    Hide();
}

void SettingsScreen::ShowPrivacy() {
    // Through the game core, so a withdrawn consent applies at once rather than at the next launch.
    if (GameManager* game = GameManager::Instance) game->ShowGDPRFromOptions();
}

void SettingsScreen::HandleHack() {
    ++taps;
    // The count is not reset, so the 5th, 10th and 15th taps each act and those between do
    // nothing.
    if (taps % kTapsPerLevel != 0) return;
    if (GameManager* game = GameManager::Instance) game->HackStoreLevel();
}
