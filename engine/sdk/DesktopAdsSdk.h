#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/sdk/AdsSdk.h"

namespace engine {

// The advertising service on the desktop, behaving like a real service's test mode: initialising
// succeeds after a short delay, loads succeed (or fail when told to), and a shown advert is an
// overlay that starts, then completes. In the window program the player closes the overlay
// (before its time is up that counts as skipped); headless it completes by itself.
class DesktopAdsSdk : public AdsSdk {
public:
    enum class ShowOutcome { Complete, Skip, Fail };
    struct Settings {
        float initializeSeconds = 0.5f;
        float loadSeconds = 0.5f;
        float advertSeconds = 3.0f;  // length of an advert; headless it completes after this
        bool failInitialize = false;
        bool failLoad = false;
        ShowOutcome outcome = ShowOutcome::Complete;
        bool interactive = false;  // the window program waits for the player to close the advert
    };
    // What the window program draws while an advert shows.
    struct AdOverlay {
        std::string placementId;
        float elapsedSeconds = 0.f;
        float durationSeconds = 0.f;
    };

    DesktopAdsSdk() = default;
    explicit DesktopAdsSdk(Settings settings) : settings_(settings) {}

    Settings& GetSettings() { return settings_; }
    void SetSettings(const Settings& settings) { settings_ = settings; }

    void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placementId, std::weak_ptr<AdLoadListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<AdShowListener> listener) override;
    bool IsShowing() const override { return overlay_.has_value(); }
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
    std::string GetMetaData(const std::string& category, const std::string& key) const override;
    void Update(float realDeltaTime) override;

    const AdOverlay* Overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    // The player closes the advert: completed when it ran its length, skipped before.
    void CloseOverlay();
    void ClickOverlay();

    // What the game asked for, for tests and the debug overlay.
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    int InitializeCalls() const { return initializeCalls_; }
    int LoadRequests(const std::string& placementId) const;
    int ShowRequests() const { return showRequests_; }
    bool IsLoaded(const std::string& placementId) const { return loaded_.count(placementId) > 0; }

private:
    void After(float seconds, std::function<void()> action);
    void FinishShow(AdShowCompletion state);

    struct Pending {
        float remaining;
        std::function<void()> action;
    };
    Settings settings_;
    std::vector<Pending> pending_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::string gameId_;
    bool testMode_ = false;
    int initializeCalls_ = 0;
    int showRequests_ = 0;
    std::map<std::string, int> loadRequests_;
    std::set<std::string> loaded_;
    std::optional<AdOverlay> overlay_;
    std::weak_ptr<AdShowListener> showListener_;
    std::map<std::string, std::map<std::string, std::string>> metaData_;
};

}  // namespace engine
