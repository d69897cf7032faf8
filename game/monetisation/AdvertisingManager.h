#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/core/RewardedType.h"
#include "game/core/Singleton.h"

// The game's side of adverts: starts the services library after the consent gate, passes the
// advertising consent on, paces interstitials by completed checkouts and shows typed rewarded
// videos whose outcome it reports as events.
class AdvertisingManager : public Singleton<AdvertisingManager> {
    ENGINE_COMPONENT(AdvertisingManager)
public:
    static void Reflect(engine::TypeBuilder<AdvertisingManager>& t);

    int currentReward = 0;
    RewardedType rewardedType = RewardedType::SPEED_UP_DEILIVERY;
    engine::Event<RewardedType, int> OnRewardedShown;
    engine::Event<RewardedType> OnRewardedFailure;
    int interstitalEveryCheckouts = 10;
    int nextChecks = 10;
    std::string checksKey = "checkouts_for_interstitial";

    void InitAds(bool consent);
    void LurvanInited(bool success);
    void SetNextChecks();
    bool TryShowInterstitial(int checks);
    void ShowReawardedVideo(RewardedType type, int reward);
    void RewardedSuccess();
    void RewardedFailed();

private:
    bool adsStarted_ = false;
};
