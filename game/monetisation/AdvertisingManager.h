#pragma once
#include "engine/core/Event.h"
#include "game/core/RewardedType.h"
#include "game/core/Singleton.h"

// Not built yet: adverts. Stands in as a game without adverts: no interstitial shows and no
// rewarded video plays, so nothing is paid.
class AdvertisingManager : public Singleton<AdvertisingManager> {
    ENGINE_COMPONENT(AdvertisingManager)
public:
    engine::Event<RewardedType, int> OnRewardedShown;
    engine::Event<RewardedType> OnRewardedFailure;

    void InitAds(bool consent);
    bool TryShowInterstitial(int checks);
    void ShowReawardedVideo(RewardedType type, int reward);
};
