#include "game/monetisation/AdvertisingManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AdsSystem.h"
#include "game/core/save/DataSaver.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/ads/AdsNetworkSdkAdapter.h"
#include "game/services/lurvan/ads/LurvanAdsManager.h"
#include "game/services/lurvan/core/LurvanSettings.h"

ENGINE_REGISTER_COMPONENT(AdvertisingManager);

void AdvertisingManager::Reflect(engine::TypeBuilder<AdvertisingManager>& t) {
    t.Field("interstitalEveryCheckouts", &AdvertisingManager::interstitalEveryCheckouts);
    t.Field("nextChecks", &AdvertisingManager::nextChecks);
    t.Field("checksKey", &AdvertisingManager::checksKey);
}

void AdvertisingManager::InitAds(bool consent) {
    // Started once per run: a consent screen reopened from the settings must not start the
    // services library a second time.
    if (!adsStarted_) {
        adsStarted_ = true;
        lurvan::LurvanAdsManager::SetIdForAd<lurvan::AdsNetworkSdkAdapter>(lurvan::LurvanSettings::AdNetworkName());
        engine::Ref<AdvertisingManager> self(this);
        lurvan::Lurvan::OnInitializationCompleted.Subscribe(this, [self](bool success) {
            if (self) self->LurvanInited(success);
        });
        engine::Log::Info("Initiating Lurvan");
        lurvan::Lurvan::Initialize(lurvan::LurvanSettings::ApplicationKey(), false);
        DataSaver::OnDataLoaded.Subscribe(this, [self] {
            if (self) self->SetNextChecks();
        });
    }
    engine::AdsSystem::Current().Sdk().SetMetaData("gdpr", "consent", consent ? "true" : "false");
}

void AdvertisingManager::LurvanInited(bool success) {
    engine::Log::Info(std::string("On Lurvan Initialization Completed, success: ") + (success ? "True" : "False"));
    if (!success || !lurvan::Lurvan::HasMetadataKey(checksKey)) return;
    // An unreadable remote value keeps the pace we have: reading it as 0 would show an
    // interstitial after every single checkout.
    interstitalEveryCheckouts = lurvan::Lurvan::GetMetadataValue<int>(checksKey, interstitalEveryCheckouts);
    SetNextChecks();
}

void AdvertisingManager::SetNextChecks() {
    int c = 0;
    DataSaver* saver = DataSaver::Instance;
    if (saver && saver->IsDataLoaded()) c = saver->GetCheckouts();
    const int n = interstitalEveryCheckouts;
    const int blocks = n == 0 ? 0 : c / n;
    nextChecks = n * (blocks + 1);
}

bool AdvertisingManager::TryShowInterstitial(int checks) {
    if (checks < nextChecks) return false;
    if (!lurvan::LurvanAdsManager::ShowInterstitial([] {}, [] {}, "gameover")) return false;
    SetNextChecks();
    return true;
}

void AdvertisingManager::ShowReawardedVideo(RewardedType type, int reward) {
    engine::Log::Info(fmt::format("Showing rewarded video {} {}", RewardedTypeName(type), reward));
    engine::Ref<AdvertisingManager> self(this);
    // The type and amount are taken only for a video that really starts: a refused second request
    // must not make the video already running pay the second one's reward.
    const RewardedType previousType = rewardedType;
    const int previousReward = currentReward;
    rewardedType = type;
    currentReward = reward;
    const bool shown = lurvan::LurvanAdsManager::ShowRewardedVideo(
        [self] {
            if (self) self->RewardedSuccess();
        },
        [self] {
            if (self) self->RewardedFailed();
        });
    if (shown) {
        engine::Log::Info("Showing ad, mute audio here, etc.");
        return;
    }
    rewardedType = previousType;
    currentReward = previousReward;
    engine::Log::Info("Ad wont show");
}

void AdvertisingManager::RewardedSuccess() { OnRewardedShown.Invoke(rewardedType, currentReward); }

void AdvertisingManager::RewardedFailed() {
    engine::Log::Info("Rewarded video failed");
    OnRewardedFailure.Invoke(rewardedType);
}
