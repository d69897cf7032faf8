/*
 * Imitates an advertising service with timers and test settings. Calls that report to a listener
 * queue an action through After, and Update runs it once its delay is used up, so without Update
 * no callback arrives. A placement enters loaded_ when its load finishes, Show takes it out and
 * opens overlay_, and FinishShow clears that again. Listeners are locked only at the moment of the
 * callback, so the queue does not keep them alive.
 */
#include "engine/sdk/DesktopAdsSdk.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// A delay of zero or less is due at the next pass over the queue, even if that frame's time step
// is zero.
void DesktopAdsSdk::After(float seconds, std::function<void()> action) {
    pending_.push_back({std::max(0.f, seconds), std::move(action)});
}

void DesktopAdsSdk::Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) {
    ++initializeCalls_;
    gameId_ = gameId;
    testMode_ = testMode;
    // A repeated call during or after a successful start queues nothing, so its listener hears
    // nothing. A failed start clears initializing_ and leaves initialized_ false, so it can be
    // tried again.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    if (gameId.empty()) {
        After(0.f, [this, listener] {
            initializing_ = false;
            if (auto l = listener.lock()) l->OnInitializationFailed(AdInitError::InvalidArgument, "game id is empty");
        });
        return;
    }
    After(settings_.initializeSeconds, [this, listener] {
        initializing_ = false;
        if (settings_.failInitialize) {
            if (auto l = listener.lock()) l->OnInitializationFailed(AdInitError::InternalError, "initialisation failed (desktop test setting)");
            return;
        }
        initialized_ = true;
        if (auto l = listener.lock()) l->OnInitializationComplete();
    });
}

void DesktopAdsSdk::Load(const std::string& placementId, std::weak_ptr<AdLoadListener> listener) {
    ++loadRequests_[placementId];
    if (!initialized_) {
        After(0.f, [placementId, listener] {
            if (auto l = listener.lock()) l->OnAdFailedToLoad(placementId, AdLoadError::NotInitialized, "the service is not initialised");
        });
        return;
    }
    After(settings_.loadSeconds, [this, placementId, listener] {
        // The setting is read when the timer ends, not when Load was called. An empty placement id
        // also ends as NoFill.
        if (settings_.failLoad || placementId.empty()) {
            if (auto l = listener.lock()) l->OnAdFailedToLoad(placementId, AdLoadError::NoFill, "no advert available (desktop test setting)");
            return;
        }
        loaded_.insert(placementId);
        if (auto l = listener.lock()) l->OnAdLoaded(placementId);
    });
}

void DesktopAdsSdk::Show(const std::string& placementId, std::weak_ptr<AdShowListener> listener) {
    ++showRequests_;
    auto fail = [this, placementId, listener](AdShowError error, std::string message) {
        After(0.f, [placementId, listener, error, message] {
            if (auto l = listener.lock()) l->OnShowFailure(placementId, error, message);
        });
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "the service is not initialised");
    // Tested before the placement is taken, so a show refused here leaves its load usable for
    // later.
    if (overlay_) return fail(AdShowError::AlreadyShowing, "an advert is already showing");
    if (!loaded_.count(placementId)) return fail(AdShowError::NotReady, "the placement is not loaded");
    // One load pays for one show, even when the simulated playback failure below follows.
    loaded_.erase(placementId);
    if (settings_.outcome == ShowOutcome::Fail) return fail(AdShowError::VideoPlayerError, "the advert failed to play (desktop test setting)");

    overlay_ = AdOverlay{placementId, 0.f, settings_.advertSeconds};
    showListener_ = listener;
    After(0.f, [placementId, listener] {
        if (auto l = listener.lock()) l->OnShowStart(placementId);
    });
}

void DesktopAdsSdk::FinishShow(AdShowCompletion state) {
    if (!overlay_) return;
    // Copied first because reset destroys the overlay. Clearing it before the callback runs lets a
    // listener call Show again from OnShowComplete.
    std::string placementId = overlay_->placementId;
    auto listener = showListener_;
    overlay_.reset();
    showListener_.reset();
    After(0.f, [placementId, listener, state] {
        if (auto l = listener.lock()) l->OnShowComplete(placementId, state);
    });
}

void DesktopAdsSdk::CloseOverlay() {
    if (!overlay_) return;
    // A 5 s advert closed at 3 s is Skipped; closed at 5 s or later it is Completed.
    FinishShow(overlay_->elapsedSeconds >= overlay_->durationSeconds ? AdShowCompletion::Completed : AdShowCompletion::Skipped);
}

void DesktopAdsSdk::ClickOverlay() {
    if (!overlay_) return;
    std::string placementId = overlay_->placementId;
    auto listener = showListener_;
    After(0.f, [placementId, listener] {
        if (auto l = listener.lock()) l->OnShowClick(placementId);
    });
}

void DesktopAdsSdk::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    metaData_[category][key] = value;
    Log::Info("Ads metadata " + category + "." + key + " = " + value);
}

std::string DesktopAdsSdk::GetMetaData(const std::string& category, const std::string& key) const {
    auto c = metaData_.find(category);
    if (c == metaData_.end()) return {};
    auto k = c->second.find(key);
    return k == c->second.end() ? std::string() : k->second;
}

int DesktopAdsSdk::LoadRequests(const std::string& placementId) const {
    // Looks up with find, so asking about an unknown placement gives 0 without adding an entry.
    auto it = loadRequests_.find(placementId);
    return it == loadRequests_.end() ? 0 : it->second;
}

void DesktopAdsSdk::Update(float realDeltaTime) {
    if (overlay_) {
        overlay_->elapsedSeconds += realDeltaTime;
        // An interactive advert stays open past its duration until CloseOverlay. Otherwise it ends
        // here, and its completion, queued before the pass below, is delivered in this same
        // Update.
        if (!settings_.interactive && overlay_->elapsedSeconds >= overlay_->durationSeconds) {
            FinishShow(settings_.outcome == ShowOutcome::Skip ? AdShowCompletion::Skipped : AdShowCompletion::Completed);
        }
    }
    // Callbacks may queue more work; what they queue waits at least until the next frame.
    std::vector<Pending> due;
    for (auto& p : pending_) p.remaining -= realDeltaTime;
    // The stable partition keeps actions due together in the order they were queued, so
    // OnShowStart comes before OnShowComplete. A 0.5 s delay with 0.2 s frames goes 0.3, 0.1, -0.1
    // and runs on the third.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [](const Pending& p) { return p.remaining > 0.f; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // Runs from a separate list because an action may call After, and growing pending_ while
    // looping over it would invalidate the iterators.
    for (auto& p : due) p.action();
}

}  // namespace engine
