#pragma once
#include <memory>
#include <string>

#include "engine/sdk/AdInitListener.h"
#include "engine/sdk/AdLoadListener.h"
#include "engine/sdk/AdShowListener.h"

namespace engine {

// The advertising service: initialise once with the app's game id, load a placement, show it.
// Listeners are held weakly: a listener that is gone by the time its callback is due is skipped.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId, std::weak_ptr<AdLoadListener> listener) = 0;
    virtual void Show(const std::string& placementId, std::weak_ptr<AdShowListener> listener) = 0;
    virtual bool IsShowing() const = 0;
    // Consent and similar flags, e.g. ("gdpr", "consent", "true").
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;
    virtual std::string GetMetaData(const std::string& category, const std::string& key) const = 0;

    // Advances the service's own timers; called once per frame with real (unscaled) seconds.
    virtual void Update(float realDeltaTime) {}
};

}  // namespace engine
