#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/monetisation/consent/GameSettings.h"
#include "game/monetisation/consent/PartnerData.h"

class GDPRUI;

// The consent gate that every run passes before any service starts. On a first launch the screen
// asks for analytics and advertising consent (and the age, where set), stores the answers as three
// preferences and calls the completion callback once; later launches call it at once.
class GDPRMain : public engine::Behaviour {
    ENGINE_COMPONENT(GDPRMain)
public:
    static void Reflect(engine::TypeBuilder<GDPRMain>& t);

    static constexpr const char* kAnalyticsConsentKey = "ANALYTICS_CONSENT";
    static constexpr const char* kAdvertisementConsentKey = "ADVERTISEMENT_CONSENT";
    static constexpr const char* kAppropriateAgeKey = "APPROPRIATE_AGE";

    bool EnableDebugMessages = false;
    std::string LocalizationCsv;  // path of the consent text table under assets/
    std::string GameName;         // taken from Settings when that names one
    bool ExpressGDPRPopup = false;
    static inline std::function<void()> _onFilledConsentsAction;
    static inline engine::Ref<GDPRUI> _gdprUi;
    bool AgeControl = false;
    int TargetAge = 0;
    bool IsEUPlayer = true;
    std::vector<PartnerData> _partnersData;
    GameSettings* Settings = nullptr;

    void Awake() override;
    void Start() override;

    // The creation work (game name from the settings, the country check); safe to run again, so
    // the screen can make sure of it before it chooses its first panel.
    void Prepare();
    // The country of the system locale decides the age limits; unreadable counts as in the Union.
    void CheckCountry();
    static bool IsEuropeanUnionMember(const std::string& code);
    static bool IsAnalyticsConsent();
    static bool IsAdvertisementConsent();
    static bool IsPlayerInAppropriateAge();
    static bool AreConsentsStored();
    // The same, read before the game's first look at the preferences: any complaint about their
    // file is said at that first look, as without this one.
    static bool AreConsentsStoredQuietly();
    static void SetOnFilledConsentsAction(std::function<void()> callback);
    // Reopening from the settings; only an adult can change the answers.
    static void EnableGdprPanel();
    void HandleConsents(bool analytics, bool advertisement, bool adult);
    std::vector<PartnerData> GetPartnersDataList() const;

    // Tracking-authorisation hooks of another platform; nothing calls them here.
    void HandleATTPopup() {}
    bool CanHandleATTPopup() const { return false; }
    engine::Routine WaitForATTData();

private:
    static void CallCompletion();
    bool countryChecked_ = false;
    bool prepared_ = false;
};
