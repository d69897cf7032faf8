#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/sdk/ReviewSdk.h"

namespace engine {

// The review prompt on the desktop: a launched flow shows a dialog (drawn by the window program)
// whose "Rate" button opens the store page through the URL opener. Headless, or when nobody
// answers, the dialog closes by itself after `autoCloseSeconds` without opening anything.
class DesktopReviewSdk : public ReviewSdk {
public:
    void SetStorePageUrl(const std::string& url) override { storePageUrl_ = url; }
    void RequestReviewFlow(std::function<void(ReviewErrorCode)> done) override;
    void LaunchReviewFlow(std::function<void(ReviewErrorCode)> done) override;
    void Update(float realDeltaTime) override;

    bool DialogShowing() const { return dialog_.has_value(); }
    // The player's answer to the dialog.
    void Answer(bool rate);
    const std::string& StorePageUrl() const { return storePageUrl_; }
    bool interactive = false;  // the window program waits for the player
    float autoCloseSeconds = 1.0f;

private:
    struct Dialog {
        std::function<void(ReviewErrorCode)> done;
        float elapsed = 0.f;
    };
    std::string storePageUrl_;
    std::function<void(ReviewErrorCode)> requestDone_;
    bool requestPending_ = false;
    std::optional<Dialog> dialog_;
};

}  // namespace engine
