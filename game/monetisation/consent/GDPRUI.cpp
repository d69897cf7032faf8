/*
 * Runs the consent screen's panels: age question, terms and manage-data. EnableGdprPanel opens the
 * screen, fills the texts and partner lists, and chooses the first panel; the button handlers then
 * change the consent values held here or switch panels. Nothing is stored until
 * OnAcceptConsentsClick, or OnAgeAccept in the express case, hands the values to
 * GDPRMain::HandleConsents. GDPRMain supplies the settings and the country, and its Prepare must
 * have run before a panel is chosen, which EnableGdprPanel sees to.
 */
#include "game/monetisation/consent/GDPRUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/monetisation/consent/GDPRMain.h"

ENGINE_REGISTER_COMPONENT(GDPRUI);

// ConsentAutoAnswer finds buttons by the method names OnAcceptConsentsClick, HandleToggleClick and
// ShowManageDataPanel, so a rename has to be made there as well.
void GDPRUI::Reflect(engine::TypeBuilder<GDPRUI>& t) {
    t.Field("_gdprMain", &GDPRUI::_gdprMain);
    t.Field("_gdprParentPanel", &GDPRUI::_gdprParentPanel);
    t.Field("_gdpr1Panel", &GDPRUI::_gdpr1Panel);
    t.Field("_gdpr2Panel", &GDPRUI::_gdpr2Panel);
    t.Field("_ageControlPanel", &GDPRUI::_ageControlPanel);
    t.Field("_ageControlOkButton", &GDPRUI::_ageControlOkButton);
    t.Field("_gdpr1ManageData", &GDPRUI::_gdpr1ManageData);
    t.Field("_layoutGroup", &GDPRUI::_layoutGroup);
    t.Field("_analyticsToggleGroups", &GDPRUI::_analyticsToggleGroups);
    t.Field("_advertisementToggleGroups", &GDPRUI::_advertisementToggleGroups);
    t.Field("_ageText", &GDPRUI::_ageText);
    t.Field("_partnerElementPrefab", &GDPRUI::_partnerElementPrefab);
    t.Field("_analyticsPartnersContent", &GDPRUI::_analyticsPartnersContent);
    t.Field("_advertisementPartnersContent", &GDPRUI::_advertisementPartnersContent);
    t.Field("_ageSlider", &GDPRUI::_ageSlider);
    t.Field("_gdpr1TopText", &GDPRUI::_gdpr1TopText);
    t.Field("_gdpr1Description", &GDPRUI::_gdpr1Description);
    t.Field("_gdpr1PolicyPrivacy", &GDPRUI::_gdpr1PolicyPrivacy);
    t.Field("_gdpr1TermsOfService", &GDPRUI::_gdpr1TermsOfService);
    t.Field("_gdpr1AcceptButton", &GDPRUI::_gdpr1AcceptButton);
    t.Field("_gdpr1ManageDataButton", &GDPRUI::_gdpr1ManageDataButton);
    t.Field("_gdpr2TopText", &GDPRUI::_gdpr2TopText);
    t.Field("_gdpr2AnalyticsLabel", &GDPRUI::_gdpr2AnalyticsLabel);
    t.Field("_gdpr2AnalyticsToggleLabel", &GDPRUI::_gdpr2AnalyticsToggleLabel);
    t.Field("_gdpr2AdvertisementLabel", &GDPRUI::_gdpr2AdvertisementLabel);
    t.Field("_gdpr2AdvertisementToggleLabel", &GDPRUI::_gdpr2AdvertisementToggleLabel);
    t.Field("_gdpr2AcceptButton", &GDPRUI::_gdpr2AcceptButton);
    t.Field("_gdpr2BackButton", &GDPRUI::_gdpr2BackButton);
    t.Field("_analyticsToggleOn", &GDPRUI::_analyticsToggleOn);
    t.Field("_advertisementToggleOn", &GDPRUI::_advertisementToggleOn);
    t.Field("_analyticsToggleOff", &GDPRUI::_analyticsToggleOff);
    t.Field("_advertisementToggleOff", &GDPRUI::_advertisementToggleOff);
    t.Field("_ageChoiceLabel", &GDPRUI::_ageChoiceLabel);
    t.Method("OnAcceptConsentsClick", &GDPRUI::OnAcceptConsentsClick);
    t.Method("HandleToggleClick", &GDPRUI::HandleToggleClick);
    t.Method("OnAgeAccept", &GDPRUI::OnAgeAccept);
    t.Method("OpenUrl", &GDPRUI::OpenUrl);
    t.Method("OpenPrivacyPolicy", &GDPRUI::OpenPrivacyPolicy);
    t.Method("OpenTermsOfService", &GDPRUI::OpenTermsOfService);
    t.Method("ShowManageDataPanel", &GDPRUI::ShowManageDataPanel);
    t.Method("ShowTermsPanel", &GDPRUI::ShowTermsPanel);
}

// Uses the assigned GDPRMain, or else looks for one on the same object and remembers it. The
// result can be null, so callers check it.
GDPRMain* GDPRUI::Main() {
    if (!_gdprMain) _gdprMain = GetComponent<GDPRMain>();
    return _gdprMain.Get();
}

void GDPRUI::Awake() {
    if (_ageSlider) {
        // The callback holds a Ref and tests it on each change, so it does not rely on the slider
        // still being there.
        engine::Ref<engine::Slider> slider = _ageSlider;
        _ageSlider->onValueChanged.Subscribe(this, [this, slider](float) {
            if (slider) HandleAgeChoice(slider.Get());
        });
    }
    // The screen waits for any of the three answers that is missing: opening it only for the two
    // consents would leave a run with a lost age answer waiting at the gate with nothing shown.
    if (!GDPRMain::AreConsentsStored()) EnableGdprPanel(false);
}

// Reads the link directly, because a const method cannot fill it in through Main(). With no link
// the player counts as in the Union. OnAgeAccept draws the same line with its own numbers, so
// change both together.
int GDPRUI::AgeLimit() const {
    const GDPRMain* main = _gdprMain.Get();
    return (main ? main->IsEUPlayer : true) ? 16 : 13;
}

// Pass false for the first questions and true for a reopening, which goes straight to the
// manage-data panel with the stored answers.
void GDPRUI::EnableGdprPanel(bool isSecondLaunch) {
    GDPRMain* main = Main();
    // The age limits depend on the country, which must be known before the first panel is chosen.
    if (main) main->Prepare();
    if (_gdprParentPanel) _gdprParentPanel->SetActive(true);

    // The table is loaded once per screen. A reopening only works out the language again, since
    // the stored locale may have changed in the meantime, and FillTexts then rewrites the labels.
    if (!_localization) {
        _localization = std::make_shared<GDPRLocalization>(main && main->EnableDebugMessages);
        std::optional<std::string> csv;
        // With no path set, `csv` stays without a value and LoadLocalization treats the table as
        // missing.
        if (main && !main->LocalizationCsv.empty()) csv = engine::Resources::LoadText(main->LocalizationCsv);
        _localization->LoadLocalization(csv, main ? main->GameName : std::string());
    } else {
        _localization->DetermineLanguage();
    }
    FillTexts();
    BuildPartnerLists();

    if (isSecondLaunch) {
        // Reopened from the settings: start from what is stored, so that accepting without
        // touching the switches keeps a refusal a refusal.
        _analyticsConsentValue = GDPRMain::IsAnalyticsConsent();
        _advertisementConsentValue = GDPRMain::IsAdvertisementConsent();
        // GDPRMain::EnableGdprPanel reopens only for a player stored as old enough, so accepting
        // must write that same answer back.
        _isPlayerAnAdult = true;
    }
    ShowToggleState(_analyticsToggleGroups, _analyticsConsentValue);
    ShowToggleState(_advertisementToggleGroups, _advertisementConsentValue);

    engine::GameObject* shown = nullptr;
    if (isSecondLaunch) shown = _gdpr2Panel.Get();
    else if (main && main->AgeControl && main->TargetAge < AgeLimit()) shown = _ageControlPanel.Get();
    else shown = _gdpr1Panel.Get();
    ShowOnly(shown);

    if (shown && shown == _ageControlPanel.Get()) focusedButton = _ageControlOkButton;
    else if (shown == _gdpr2Panel.Get() && _gdpr2AcceptButton) focusedButton = _gdpr2AcceptButton->transform()->parent()->gameObject();
    else if (shown && _gdpr1AcceptButton) focusedButton = _gdpr1AcceptButton->transform()->parent()->gameObject();
    // The keyboard and gamepad start on it.
    if (auto* events = engine::EventSystem::Current(); events && focusedButton) events->SetSelectedGameObject(focusedButton.Get());

    // Added to this same object, where its lookup of GDPRUI finds this screen, and only once
    // however often the screen opens.
    if (ConsentAutoAnswer::Get() != ConsentAutoAnswer::Answer::None && !GetComponent<ConsentAutoAnswer>())
        gameObject()->AddComponent<ConsentAutoAnswer>();
}

// The wanted panel is left out of the switching off, so one already showing is not turned off and
// on again. A null panel hides all three, and unset panels are skipped.
void GDPRUI::ShowOnly(engine::GameObject* panel) {
    for (engine::GameObject* p : {_gdpr1Panel.Get(), _gdpr2Panel.Get(), _ageControlPanel.Get()})
        if (p && p != panel) p->SetActive(false);
    if (panel) panel->SetActive(true);
}

// Needs _localization, so it must come after the loading step in EnableGdprPanel. A key the table
// lacks clears its label, because the lookup gives an empty string.
void GDPRUI::FillTexts() {
    auto set = [this](const engine::Ref<engine::Text>& text, const char* key) {
        if (text) text->SetText(_localization->GetLocalizedString(key));
    };
    set(_gdpr1TopText, "gdpr_help_label");
    set(_gdpr1Description, "gdpr1_description3");
    set(_gdpr1PolicyPrivacy, "gdpr_policy_privacy");
    set(_gdpr1TermsOfService, "gdpr_terms_of_service");
    set(_gdpr1AcceptButton, "gdpr_accept_terms_button");
    set(_gdpr1ManageDataButton, "gdpr_manage_data_button");
    set(_gdpr2TopText, "gdpr3_top_label");
    set(_gdpr2AnalyticsLabel, "gdpr_analytics_support");
    set(_gdpr2AnalyticsToggleLabel, "gdpr_analytics_support");
    set(_gdpr2AdvertisementLabel, "gdpr_advertising");
    set(_gdpr2AdvertisementToggleLabel, "gdpr_advertising");
    set(_gdpr2AcceptButton, "gdpr_accept_button");
    set(_gdpr2BackButton, "gdpr_back_button");
    set(_analyticsToggleOn, "gdpr_toggle_on");
    set(_advertisementToggleOn, "gdpr_toggle_on");
    set(_analyticsToggleOff, "gdpr_toggle_off");
    set(_advertisementToggleOff, "gdpr_toggle_off");
    set(_ageChoiceLabel, "gdpr_age_check");
}

// Builds the lines once per screen. With no GDPRMain, no partners or no prefab it returns before
// the flag is set, so the next opening tries again; once built, reopening adds no duplicates.
void GDPRUI::BuildPartnerLists() {
    GDPRMain* main = Main();
    if (_partnersPanelInitialized || !main) return;
    auto partners = main->GetPartnersDataList();
    if (partners.empty() || !_partnerElementPrefab) return;
    for (const PartnerData& partner : partners) {
        // A partner without a name gets no line, and neither does one whose list object is not
        // set.
        if (partner.PartnerName.empty()) continue;
        engine::GameObject* parent =
            partner.IsAnalyticsPartner ? _analyticsPartnersContent.Get() : _advertisementPartnersContent.Get();
        if (!parent) continue;
        engine::GameObject* line = engine::Instantiate(_partnerElementPrefab.Get(), parent->transform());
        line->SetName(partner.PartnerName);
        // Switched on explicitly in case the prefab was saved inactive.
        line->SetActive(true);
        // The space also ends the last hex escape, which would otherwise take in a hex digit
        // written right after it.
        std::string text = "\xE2\x97\x8F " + partner.PartnerName;  // "● "
        if (!partner.PartnerPolicyLink.empty()) {
            text += "\n" + partner.PartnerPolicyLink;
            // The link takes a second line, so the element is resized for it; partners without a
            // link keep the prefab's size.
            if (auto* rect = line->GetComponent<engine::RectTransform>())
                rect->SetSizeDelta({kPartnerWithLinkWidth, kPartnerWithLinkHeight});
        }
        if (auto* label = line->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    }
    if (_layoutGroup) _layoutGroup->spacing = kPartnersSpacing;
    _partnersPanelInitialized = true;
}

// Element 0 is the object for "on" and element 1 the one for "off", so just one of them shows. A
// shorter group or an unset entry is skipped.
void GDPRUI::ShowToggleState(const std::vector<engine::Ref<engine::GameObject>>& group, bool on) {
    if (group.size() > 0 && group[0]) group[0]->SetActive(on);
    if (group.size() > 1 && group[1]) group[1]->SetActive(!on);
}

// Stores the values as they stand, whichever panel is open: accepting on the terms panel also
// keeps switches changed earlier on the manage-data panel.
void GDPRUI::OnAcceptConsentsClick() {
    if (GDPRMain* main = Main()) main->HandleConsents(_analyticsConsentValue, _advertisementConsentValue, _isPlayerAnAdult);
}

// Flips only the value held here and its picture; the preferences change on accepting.
void GDPRUI::HandleToggleClick(bool isAnalyticsToggle) {
    if (isAnalyticsToggle) {
        _analyticsConsentValue = !_analyticsConsentValue;
        ShowToggleState(_analyticsToggleGroups, _analyticsConsentValue);
    } else {
        _advertisementConsentValue = !_advertisementConsentValue;
        ShowToggleState(_advertisementToggleGroups, _advertisementConsentValue);
    }
}

void GDPRUI::HandleAgeChoice(engine::Slider* slider) {
    if (!slider) return;
    float value = slider->value();
    // Zero is shown as a blank to fill in, not as an age.
    if (_ageText)
        _ageText->SetText(value == 0.f ? "_ _" : engine::NumberFormat::General(value, engine::Culture::Invariant()));
    // Part years are cut off, not rounded: 15.9 becomes 15, which is still under the limit in the
    // Union.
    _playerAge = static_cast<int>(std::trunc(value));
}

void GDPRUI::OnAgeAccept() {
    GDPRMain* main = Main();
    bool eu = main ? main->IsEUPlayer : true;
    // In the Union 15 is a minor and 16 is not; outside it 12 is and 13 is not.
    bool minor = (eu && _playerAge <= 15) || (!eu && _playerAge < 13);
    if (minor) {
        // A minor refuses both consents without being asked. The manage-data button is hidden
        // further down, so the terms panel offers no way to switch them on.
        _analyticsConsentValue = false;
        _advertisementConsentValue = false;
        _isPlayerAnAdult = false;
    }
    // In express mode an adult's OK counts as yes to everything and completes at once. The lines
    // below still run afterwards and leave the terms panel as the selected one.
    if (main && main->ExpressGDPRPopup && _isPlayerAnAdult) main->HandleConsents(true, true, true);
    if (_gdpr1ManageData) _gdpr1ManageData->SetActive(_isPlayerAnAdult);
    ShowOnly(_gdpr1Panel.Get());
}

void GDPRUI::OpenUrl(const std::string& url) { engine::UrlOpener::Open(url); }

void GDPRUI::OpenPrivacyPolicy() {
    // Without a GDPRMain or its Settings there is no address to open, so the click does nothing.
    GDPRMain* main = Main();
    if (main && main->Settings) OpenUrl(main->Settings->PrivacyPolicyUrl);
}

void GDPRUI::OpenTermsOfService() {
    GDPRMain* main = Main();
    if (main && main->Settings) OpenUrl(main->Settings->TermsOfServiceUrl);
}

// Switching between this panel and the terms panel leaves the consent values untouched, so going
// back loses no choice.
void GDPRUI::ShowManageDataPanel() { ShowOnly(_gdpr2Panel.Get()); }

void GDPRUI::ShowTermsPanel() { ShowOnly(_gdpr1Panel.Get()); }
