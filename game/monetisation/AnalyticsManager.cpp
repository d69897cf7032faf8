/*
 * Passes the player's consent to the analytics, attribution and social services and sends the
 * game's events. Initialize applies the first choice and starts the services; later changes arrive
 * through the GameManager event subscribed in Start and reach OnConsentsUpdate. lastConsent
 * carries the analytics choice between them and is used again when the app resumes. The report
 * methods build event names for analytics, while completed store purchases go with their receipts
 * to attribution.
 */
#include "game/monetisation/AnalyticsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/sdk/ServicesSystem.h"
#include "game/core/GameManager.h"
#include "game/monetisation/MonetisationSettings.h"
#include "game/monetisation/VqeSocialStarter.h"

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

namespace {
engine::AnalyticsSdk& Analytics() { return engine::ServicesSystem::Current().Analytics(); }
const char* Word(bool b) { return b ? "True" : "False"; }
}  // namespace

void AnalyticsManager::Reflect(engine::TypeBuilder<AnalyticsManager>& t) { t.Field("SocialStarter", &AnalyticsManager::SocialStarter); }

void AnalyticsManager::Awake() {
    Singleton::Awake();
    // A second copy of the component stops here, so a pause is not handled twice.
    if (!IsInstance()) return;
    engine::Ref<AnalyticsManager> self(this);
    engine::Application::OnApplicationPause.Subscribe(this, [self](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

void AnalyticsManager::Start() {
    if (!IsInstance()) return;
    // Without a GameManager at this point nothing is subscribed, and consent changes do not arrive
    // through its event.
    if (GameManager* game = GameManager::Instance) {
        engine::Ref<AnalyticsManager> self(this);
        game->OnAnalyticsAdsConsentChanged.Subscribe(this, [self](bool analytics, bool advertising) {
            if (self) self->OnConsentsUpdate(analytics, advertising);
        });
    }
}

void AnalyticsManager::Initialize(bool consent) {
    inited = true;
    lastConsent = consent;
    // The switch goes first: starting the service with submission on would let its start-up
    // report leave before the player's "no" is applied.
    Analytics().SetEnabledEventSubmission(lastConsent);
    Analytics().Initialize(MonetisationSettings::AnalyticsGameKey(), MonetisationSettings::AnalyticsCollectorUrl());
    AttributionConnect(lastConsent);
    if (SocialStarter) SocialStarter->ConnectSocial(consent);
}

std::string AnalyticsManager::GetAttributionSdkKey() {
    return engine::Platform::Current() == engine::RuntimePlatform::IPhonePlayer ? MonetisationSettings::AttributionKeyIos()
                                                                                 : MonetisationSettings::AttributionKeyAndroid();
}

// Also used to reconnect after a resume or a changed consent, so it fetches the instance and
// applies everything afresh each time. The consent, store name and excluded parameter are set
// before Connect so that they already hold when it connects.
void AnalyticsManager::AttributionConnect(bool consent) {
    AttributionInstance = engine::ServicesSystem::Current().Attribution().GetInstance(GetAttributionSdkKey());
    if (!AttributionInstance) return;
    if (consent) AttributionInstance->OptIn();
    else AttributionInstance->OptOut();
    AttributionInstance->SetAppStore(engine::Platform::Current() == engine::RuntimePlatform::IPhonePlayer ? "other" : "google_play");
    AttributionInstance->OptOutParameter("imei");
    AttributionInstance->Connect();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // A resume before Initialize does nothing: the player's choice has not been passed in yet.
    if (!paused && inited) AttributionConnect(lastConsent);
}

void AnalyticsManager::OnConsentsUpdate(bool analytics, bool advertising) {
    engine::Log::Info(std::string("Consnet changed ") + Word(analytics) + " " + Word(advertising));
    engine::ServicesSystem::Current().Social().SetAdvertiserTrackingEnabled(advertising);
    engine::AdsSystem::Current().Sdk().SetMetaData("gdpr", "consent", advertising ? "true" : "false");
    // The advertising choice above is applied on each call, but the rest runs only for a changed
    // analytics choice, so switching just advertising does not reconnect attribution.
    if (analytics == lastConsent) return;
    lastConsent = analytics;
    AttributionConnect(analytics);
    Analytics().SetEnabledEventSubmission(analytics);
    // A "yes" lifts the limit again: otherwise app events stay limited for the rest of the run.
    engine::ServicesSystem::Current().Social().SetLimitEventUsage(!analytics);
    if (SocialStarter) SocialStarter->SetConsent(analytics);
}

// With maxNumber at 30, day 5 sends DAY_5 and DAY_, while day 31 sends DAY_ alone. The bare prefix
// thus gives a total that goes on past the limit.
void AnalyticsManager::SendNumbered(const std::string& prefix, int n) {
    if (n <= maxNumber) Analytics().AddDesignEvent(prefix + std::to_string(n));
    Analytics().AddDesignEvent(prefix);
}

void AnalyticsManager::ReportTutorial(int step) { Analytics().AddDesignEvent(tutorial + std::to_string(step)); }
void AnalyticsManager::ReportDayStart(int day) { SendNumbered(newDay, day); }
void AnalyticsManager::ReportPurchase(const std::string& id) { Analytics().AddDesignEvent(purchase + id); }

// Does not use SendNumbered, because a numbered checkout also starts a progression step of the
// same name; past maxNumber both numbered events stop and the bare one goes on.
void AnalyticsManager::ReportCheckout(int n) {
    if (n <= maxNumber) {
        Analytics().AddDesignEvent(checkout + std::to_string(n));
        Analytics().AddProgressionEvent(engine::ProgressionStatus::Start, checkout + std::to_string(n));
    }
    Analytics().AddDesignEvent(checkout);
}

void AnalyticsManager::ReportProductOrder(int n) { SendNumbered(productOrder, n); }
void AnalyticsManager::ReportFurnitureOrder(int n) { SendNumbered(furniture_order, n); }
void AnalyticsManager::ReportRewardedStarted(RewardedType type) { Analytics().AddDesignEvent(rewardedStart + RewardedTypeName(type)); }

void AnalyticsManager::CompletedAndroidPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                                double unitPrice, const std::string& receipt, const std::string& signature) {
    // The instance is looked up by key again, so the report does not depend on AttributionConnect
    // having filled AttributionInstance.
    auto instance = engine::ServicesSystem::Current().Attribution().GetInstance(GetAttributionSdkKey());
    if (instance) instance->TrackPurchase({productId, currencyCode, quantity, unitPrice, "", receipt, signature});
}

void AnalyticsManager::CompletedIosPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                            double unitPrice, const std::string& transactionId, const std::string& receipt) {
    auto instance = engine::ServicesSystem::Current().Attribution().GetInstance(GetAttributionSdkKey());
    // The transaction id takes the fifth place, which the Android call leaves empty; here the
    // signature's place is empty instead.
    if (instance) instance->TrackPurchase({productId, currencyCode, quantity, unitPrice, transactionId, receipt, ""});
}

// inited and the event subscriptions belong to the component and are not reset.
void AnalyticsManager::ResetStatics() {
    lastConsent = true;
    AttributionInstance.reset();
}
