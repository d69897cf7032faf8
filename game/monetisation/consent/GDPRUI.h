/*
 * Declares the component behind the consent screen: references to its panels, texts and age
 * slider, the player's current choices, and the handlers that its controls call. The choices are
 * plain public fields that keep their starting values until something assigns them, so reading
 * them before the player has answered gives the defaults, not an answer. Panels are shown through
 * one private helper that takes the panel to show, and both switches share another that draws a
 * group of objects as on or off.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/monetisation/consent/GDPRLocalization.h"

// Declaring the name is enough here, because the class is only held through a Ref and returned as
// a pointer. Code that calls into it has to include its full definition.
class GDPRMain;

// The consent screen: the welcome panel (accept the terms or manage data), the manage-data panel
// with its two consent switches, and the age panel with its slider.
class GDPRUI : public engine::Behaviour {
    ENGINE_COMPONENT(GDPRUI)
public:
    static void Reflect(engine::TypeBuilder<GDPRUI>& t);

    engine::Ref<GDPRMain> _gdprMain;
    engine::Ref<engine::GameObject> _gdprParentPanel;
    engine::Ref<engine::GameObject> _gdpr1Panel;
    engine::Ref<engine::GameObject> _gdpr2Panel;
    engine::Ref<engine::GameObject> _ageControlPanel;
    engine::Ref<engine::GameObject> _ageControlOkButton;
    engine::Ref<engine::GameObject> _gdpr1ManageData;
    engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
    // Shared ownership: the text source lives as long as this screen or another holder keeps it,
    // and the pointer is null until it is assigned.
    std::shared_ptr<GDPRLocalization> _localization;
    // Both consents start as true, so an untouched screen holds two granted values.
    bool _analyticsConsentValue = true;
    bool _advertisementConsentValue = true;
    // One list per switch, in the form that ShowToggleState takes, so the two switches can share
    // the same drawing code.
    std::vector<engine::Ref<engine::GameObject>> _analyticsToggleGroups;
    std::vector<engine::Ref<engine::GameObject>> _advertisementToggleGroups;
    engine::Ref<engine::Text> _ageText;
    // The age and the adult flag are stored separately. Assigning one doesn't change the other, so
    // code that sets the age has to bring the flag in line itself.
    int _playerAge = 17;
    bool _isPlayerAnAdult = true;
    engine::Ref<engine::GameObject> _partnerElementPrefab;
    engine::Ref<engine::GameObject> _analyticsPartnersContent;
    engine::Ref<engine::GameObject> _advertisementPartnersContent;
    bool _partnersPanelInitialized = false;
    engine::Ref<engine::Slider> _ageSlider;

    engine::Ref<engine::Text> _gdpr1TopText;
    engine::Ref<engine::Text> _gdpr1Description;
    engine::Ref<engine::Text> _gdpr1PolicyPrivacy;
    engine::Ref<engine::Text> _gdpr1TermsOfService;
    engine::Ref<engine::Text> _gdpr1AcceptButton;
    engine::Ref<engine::Text> _gdpr1ManageDataButton;
    engine::Ref<engine::Text> _gdpr2TopText;
    engine::Ref<engine::Text> _gdpr2AnalyticsLabel;
    engine::Ref<engine::Text> _gdpr2AnalyticsToggleLabel;
    engine::Ref<engine::Text> _gdpr2AdvertisementLabel;
    engine::Ref<engine::Text> _gdpr2AdvertisementToggleLabel;
    engine::Ref<engine::Text> _gdpr2AcceptButton;
    engine::Ref<engine::Text> _gdpr2BackButton;
    engine::Ref<engine::Text> _analyticsToggleOn;
    engine::Ref<engine::Text> _advertisementToggleOn;
    engine::Ref<engine::Text> _analyticsToggleOff;
    engine::Ref<engine::Text> _advertisementToggleOff;
    engine::Ref<engine::Text> _ageChoiceLabel;

    // The button that has the interface focus after the screen opened (the shown panel's main one).
    engine::Ref<engine::GameObject> focusedButton;

    // Compile-time layout values rather than authored fields: changing them takes a rebuild, and
    // all instances share them.
    static constexpr float kPartnerWithLinkWidth = 700.f;
    static constexpr float kPartnerWithLinkHeight = 90.f;
    static constexpr float kPartnersSpacing = 35.f;

    void Awake() override;

    void EnableGdprPanel(bool isSecondLaunch);
    int AgeLimit() const;

    // Bound to the screen's buttons and controls.
    void OnAcceptConsentsClick();
    // The argument picks the switch, true for analytics and false for advertisement. It doesn't
    // carry the new state, which has to come from the stored consent value.
    void HandleToggleClick(bool isAnalyticsToggle);
    void HandleAgeChoice(engine::Slider* slider);
    void OnAgeAccept();
    void OpenUrl(const std::string& url);
    void OpenPrivacyPolicy();
    void OpenTermsOfService();
    // Panel changes: manage data -> panel 2, back -> panel 1.
    void ShowManageDataPanel();
    void ShowTermsPanel();

private:
    void FillTexts();
    void BuildPartnerLists();
    void ShowOnly(engine::GameObject* panel);
    void ShowToggleState(const std::vector<engine::Ref<engine::GameObject>>& group, bool on);
    GDPRMain* Main();
    // The token and its flag belong to the instance, so a newly created screen starts out
    // unsubscribed.
    engine::EventToken sliderToken_{};
    bool sliderSubscribed_ = false;
};
