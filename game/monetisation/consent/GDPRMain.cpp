/*
 * Keeps the player's consent answers in the preferences and decides when the rest of the start may
 * go on. Start completes at once if all three answers are stored; otherwise GDPRUI shows the
 * screen and passes the answers to HandleConsents, which stores them and completes. The completion
 * callback and the link to the screen are static, so other code can install the one and reopen the
 * other without holding this component. The callback has to be installed before Start for a
 * returning player, since completing with an empty slot does nothing.
 */
#include "game/monetisation/consent/GDPRMain.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemLocale.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/monetisation/consent/GDPRUI.h"

ENGINE_REGISTER_COMPONENT(GDPRMain);

// IsEUPlayer is not bound here because CheckCountry works it out at run time.
void GDPRMain::Reflect(engine::TypeBuilder<GDPRMain>& t) {
    t.Field("EnableDebugMessages", &GDPRMain::EnableDebugMessages);
    t.Field("LocalizationCsv", &GDPRMain::LocalizationCsv);
    t.Field("GameName", &GDPRMain::GameName);
    t.Field("ExpressGDPRPopup", &GDPRMain::ExpressGDPRPopup);
    t.Field("AgeControl", &GDPRMain::AgeControl);
    t.Field("TargetAge", &GDPRMain::TargetAge);
    t.Field("_partnersData", &GDPRMain::_partnersData);
    t.Field("Settings", &GDPRMain::Settings);
}

void GDPRMain::Awake() { Prepare(); }

// Runs from Awake or from GDPRUI::EnableGdprPanel, whichever comes first. The game name must be
// final before the screen loads its texts, as it is written into them while they are parsed.
void GDPRMain::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (Settings && !Settings->GameName.empty()) GameName = Settings->GameName;
    _gdprUi = GetComponent<GDPRUI>();
    CheckCountry();
}

void GDPRMain::CheckCountry() {
    if (countryChecked_) return;
    countryChecked_ = true;
    // With no country code IsEUPlayer keeps its initial true, which gives the stricter limit of
    // 16.
    if (auto code = engine::SystemLocale::CountryCode()) IsEUPlayer = IsEuropeanUnionMember(*code);
}

void GDPRMain::Start() {
    if (AreConsentsStored()) CallCompletion();
}

// The comparison is exact, so codes must be two capital letters; "pl" would count as outside. Keep
// the array size equal to the number of codes: spare entries would be empty and match an empty
// code.
bool GDPRMain::IsEuropeanUnionMember(const std::string& code) {
    static constexpr std::array<std::string_view, 27> kMembers = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "GR", "ES", "NL", "IE",
        "LT", "LU", "MT", "DE", "PL", "PT", "RO", "SE", "SK", "SI", "HU", "IT", "LV"};
    return std::find(kMembers.begin(), kMembers.end(), code) != kMembers.end();
}

// Consent needs a stored 1; a question not yet answered counts as a refusal.
bool GDPRMain::IsAnalyticsConsent() {
    return engine::PlayerPrefs::HasKey(kAnalyticsConsentKey) && engine::PlayerPrefs::GetInt(kAnalyticsConsentKey) == 1;
}

bool GDPRMain::IsAdvertisementConsent() {
    return engine::PlayerPrefs::HasKey(kAdvertisementConsentKey) &&
           engine::PlayerPrefs::GetInt(kAdvertisementConsentKey) == 1;
}

bool GDPRMain::IsPlayerInAppropriateAge() {
    return engine::PlayerPrefs::HasKey(kAppropriateAgeKey) && engine::PlayerPrefs::GetInt(kAppropriateAgeKey) == 1;
}

namespace {
// The three answers the screen stores: a returning player has all of them.
template <class HasKey>
bool AllConsentsStored(HasKey has) {
    return has(GDPRMain::kAnalyticsConsentKey) && has(GDPRMain::kAdvertisementConsentKey) &&
           has(GDPRMain::kAppropriateAgeKey);
}
}  // namespace

// Only the presence of the keys matters: a refusal stored as 0 is an answer too, and the player is
// not asked again.
bool GDPRMain::AreConsentsStored() {
    return AllConsentsStored([](std::string_view key) { return engine::PlayerPrefs::HasKey(key); });
}

bool GDPRMain::AreConsentsStoredQuietly() {
    return AllConsentsStored([](std::string_view key) { return engine::PlayerPrefs::HasKeyQuiet(key); });
}

void GDPRMain::SetOnFilledConsentsAction(std::function<void()> callback) { _onFilledConsentsAction = std::move(callback); }

void GDPRMain::EnableGdprPanel() {
    if (!IsPlayerInAppropriateAge()) return;
    if (_gdprUi) _gdprUi->EnableGdprPanel(true);
}

// Taken out of the slot before it runs, so the callback is called once even if it reopens the
// screen or installs another callback.
void GDPRMain::CallCompletion() {
    auto callback = std::move(_onFilledConsentsAction);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    _onFilledConsentsAction = nullptr;
    if (callback) callback();
}

void GDPRMain::HandleConsents(bool analytics, bool advertisement, bool adult) {
    engine::PlayerPrefs::SetInt(kAnalyticsConsentKey, analytics ? 1 : 0);
    engine::PlayerPrefs::SetInt(kAdvertisementConsentKey, advertisement ? 1 : 0);
    engine::PlayerPrefs::SetInt(kAppropriateAgeKey, adult ? 1 : 0);
    // Runs after the three writes, so code started by the callback already reads the new answers.
    CallCompletion();
    // The consent screen's root is the first child; a module without one has nothing to hide.
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
    auto word = [](bool b) { return std::string(b ? "True" : "False"); };
    engine::Log::Warning(std::string(kAppropriateAgeKey) + ": " + word(adult));
    engine::Log::Warning(std::string(kAdvertisementConsentKey) + ": " + word(advertisement));
    engine::Log::Warning(std::string(kAnalyticsConsentKey) + ": " + word(analytics));
}

std::vector<PartnerData> GDPRMain::GetPartnersDataList() const { return _partnersData; }

// The co_await makes this a coroutine; it ends after one frame without looking at any data.
engine::Routine GDPRMain::WaitForATTData() { co_await engine::NextFrame{}; }
