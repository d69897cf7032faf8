/*
 * Owns the five service objects, starts with the desktop versions and ticks the social, purchase
 * and review ones from the world's update.
 */
#include "engine/sdk/ServicesSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/DesktopAnalyticsSdk.h"
#include "engine/sdk/DesktopAttributionSdk.h"
#include "engine/sdk/DesktopPurchaseSdk.h"
#include "engine/sdk/DesktopReviewSdk.h"
#include "engine/sdk/DesktopSocialSdk.h"

namespace engine {

ServicesSystem::ServicesSystem()
    : analytics_(std::make_unique<DesktopAnalyticsSdk>()),
      attribution_(std::make_unique<DesktopAttributionSdk>()),
      social_(std::make_unique<DesktopSocialSdk>()),
      purchases_(std::make_unique<DesktopPurchaseSdk>()),
      review_(std::make_unique<DesktopReviewSdk>()) {}

ServicesSystem::~ServicesSystem() = default;

void ServicesSystem::Update(float) {
    // Unscaled time is used in place of the parameter, so slowing or pausing the game's time does
    // not hold back the services' answers.
    const float dt = Time::unscaledDeltaTime;
    social_->Update(dt);
    purchases_->Update(dt);
    review_->Update(dt);
}

// The cast gives null once SetPurchases has put in another kind of service, so callers must test
// the result.
DesktopPurchaseSdk* ServicesSystem::DesktopPurchases() { return dynamic_cast<DesktopPurchaseSdk*>(purchases_.get()); }
DesktopReviewSdk* ServicesSystem::DesktopReview() { return dynamic_cast<DesktopReviewSdk*>(review_.get()); }

ServicesSystem& ServicesSystem::Current() { return World::Current()->GetSystem<ServicesSystem>(); }

}  // namespace engine
