#pragma once
#include <map>
#include <memory>

#include "engine/sdk/AttributionSdk.h"

namespace engine {

// Attribution on the desktop: connections and purchases of an opted-in instance become lines of
// the services event log; an opted-out instance reports nothing.
class DesktopAttributionSdk : public AttributionSdk {
public:
    std::shared_ptr<AttributionInstance> GetInstance(const std::string& key) override;

private:
    std::map<std::string, std::shared_ptr<AttributionInstance>> instances_;
};

}  // namespace engine
