#pragma once
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/DesktopAdsSdk.h"

namespace engine {

// The world's advertising service (the desktop one unless a test or platform puts another in),
// ticked once per frame so its callbacks arrive in the frame loop.
class AdsSystem : public WorldSystem {
public:
    AdsSystem() : sdk_(std::make_unique<DesktopAdsSdk>()) {}

    void Update(float) override;

    AdsSdk& Sdk() { return *sdk_; }
    void SetSdk(std::unique_ptr<AdsSdk> sdk) { sdk_ = std::move(sdk); }
    // The desktop service when that is the one in use, else null.
    DesktopAdsSdk* Desktop() { return dynamic_cast<DesktopAdsSdk*>(sdk_.get()); }

    static AdsSystem& Current();

private:
    std::unique_ptr<AdsSdk> sdk_;
};

}  // namespace engine
