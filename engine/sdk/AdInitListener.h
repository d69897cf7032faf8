#pragma once
#include <string>

#include "engine/sdk/AdResults.h"

namespace engine {

// Callbacks of the advertising service. They arrive on the main thread in the frame loop, never
// inside the call that caused them.
class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitError error, const std::string& message) = 0;
};

}  // namespace engine
