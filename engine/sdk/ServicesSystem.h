#pragma once
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/PurchaseSdk.h"
#include "engine/sdk/ReviewSdk.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {

class DesktopPurchaseSdk;
class DesktopReviewSdk;

// The world's analytics, attribution, social, purchase and review services (the desktop ones
// unless a test or platform puts others in), ticked once per frame so that their answers arrive
// in the frame loop.
class ServicesSystem : public WorldSystem {
public:
    ServicesSystem();
    ~ServicesSystem() override;

    void Update(float) override;

    AnalyticsSdk& Analytics() { return *analytics_; }
    AttributionSdk& Attribution() { return *attribution_; }
    SocialSdk& Social() { return *social_; }
    PurchaseSdk& Purchases() { return *purchases_; }
    ReviewSdk& Review() { return *review_; }

    void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk) { analytics_ = std::move(sdk); }
    void SetAttribution(std::unique_ptr<AttributionSdk> sdk) { attribution_ = std::move(sdk); }
    void SetSocial(std::unique_ptr<SocialSdk> sdk) { social_ = std::move(sdk); }
    void SetPurchases(std::unique_ptr<PurchaseSdk> sdk) { purchases_ = std::move(sdk); }
    void SetReview(std::unique_ptr<ReviewSdk> sdk) { review_ = std::move(sdk); }

    // The desktop services when those are in use, else null (the window program draws their dialogs).
    DesktopPurchaseSdk* DesktopPurchases();
    DesktopReviewSdk* DesktopReview();

    static ServicesSystem& Current();

private:
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<AttributionSdk> attribution_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<PurchaseSdk> purchases_;
    std::unique_ptr<ReviewSdk> review_;
};

}  // namespace engine
