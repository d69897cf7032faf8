#include "game/monetisation/AdvertisingManager.h"

#include "engine/scene/TypeRegistry.h"

#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(AdvertisingManager);

void AdvertisingManager::InitAds(bool) {}
bool AdvertisingManager::TryShowInterstitial(int) { return false; }
void AdvertisingManager::ShowReawardedVideo(RewardedType, int) { engine::Log::Info("Ad wont show"); }
