#pragma once
#include <string>

#include "engine/sdk/AdResults.h"

namespace engine {

// Callbacks of the advertising service. They arrive on the main thread in the frame loop, never
// inside the call that caused them.
class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) = 0;
};

}  // namespace engine
