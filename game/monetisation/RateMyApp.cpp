/*
 * Runs the in-app review in two steps, request then launch, each awaited through a shared result
 * that its callback fills. ShowRateApp is limited by the time since start, the asks so far and the
 * day number; ShowRating goes straight to the review and counts nothing. An error in the first
 * step ends the routine before the second.
 */
#include "game/monetisation/RateMyApp.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/ServicesSystem.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/MonetisationSettings.h"

ENGINE_REGISTER_COMPONENT(RateMyApp);

namespace {
constexpr float kQuietSecondsAfterStart = 10.f;
constexpr int kMostAsks = 2;
}  // namespace

void RateMyApp::Reflect(engine::TypeBuilder<RateMyApp>& t) {
    t.Field("appUrl", &RateMyApp::appUrl);
    t.Method("ShowRating", &RateMyApp::ShowRating);
}

void RateMyApp::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    // An address already set in the field wins; the settings file fills in an empty one.
    if (appUrl.empty()) appUrl = MonetisationSettings::StorePageUrl();
    engine::ServicesSystem::Current().Review().SetStorePageUrl(appUrl);
}

void RateMyApp::ShowRateApp() {
    engine::Log::Info("Check Showing review request");
    DataSaver* saver = DataSaver::Instance;
    if (!saver || engine::Time::realtimeSinceStartup <= kQuietSecondsAfterStart) return;
    const int asks = saver->GetReviewAsks();
    if (asks > kMostAsks) return;
    // Spaces the asks out: with 0 asks day 1 is enough, with 1 it takes day 3, with 2 day 5. After
    // the third ask the check above stops it, as 3 > 2.
    if (asks * 2 >= saver->GetDayNumber()) return;
    engine::Log::Info("Check Showing review request");
    // Counted before the review starts, so a failed request uses up an ask too.
    saver->IncreaseReviewAsks();
    StartCoroutine(ReviewRoutine());
}

void RateMyApp::ShowRating() { StartCoroutine(ReviewRoutine()); }

engine::Routine RateMyApp::ReviewRoutine() {
    auto& review = engine::ServicesSystem::Current().Review();
    auto requested = std::make_shared<std::optional<engine::ReviewErrorCode>>();
    review.RequestReviewFlow([requested](engine::ReviewErrorCode code) { *requested = code; });
    auto requestDone = [requested] { return requested->has_value(); };
    co_await engine::WaitUntil{requestDone};
    if (**requested != engine::ReviewErrorCode::NoError) {
        engine::Log::Info(std::string("Rate APP error: ") + engine::ToString(**requested));
        co_return;
    }
    auto launched = std::make_shared<std::optional<engine::ReviewErrorCode>>();
    review.LaunchReviewFlow([launched](engine::ReviewErrorCode code) { *launched = code; });
    auto launchDone = [launched] { return launched->has_value(); };
    co_await engine::WaitUntil{launchDone};
    if (**launched != engine::ReviewErrorCode::NoError)
        engine::Log::Info(std::string("Rate APP error 2: ") + engine::ToString(**launched));
}
