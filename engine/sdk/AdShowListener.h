#pragma once
#include <string>

#include "engine/sdk/AdResults.h"

namespace engine {

// Callbacks of the advertising service. They arrive on the main thread in the frame loop, never
// inside the call that caused them.
class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, AdShowCompletion state) = 0;
};

}  // namespace engine
