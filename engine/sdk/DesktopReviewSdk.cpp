/*
 * Answers a review request in the next Update and a launched flow when its dialog closes. Update
 * closes it after a while unless interactive is set.
 */
#include "engine/sdk/DesktopReviewSdk.h"

#include "engine/platform/UrlOpener.h"

namespace engine {

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::ErrorValueNotSet: return "ErrorValueNotSet";
    }
    return "ErrorValueNotSet";
}

void DesktopReviewSdk::RequestReviewFlow(std::function<void(ReviewErrorCode)> done) {
    requestDone_ = std::move(done);
    requestPending_ = true;
}

void DesktopReviewSdk::LaunchReviewFlow(std::function<void(ReviewErrorCode)> done) {
    // One dialog at a time: a second launch is refused at once and the open dialog keeps its own
    // callback.
    if (dialog_) {
        if (done) done(ReviewErrorCode::InvalidRequest);
        return;
    }
    dialog_ = Dialog{std::move(done), 0.f};
}

void DesktopReviewSdk::Answer(bool rate) {
    if (!dialog_) return;
    // Taken out before reset destroys the dialog. With the slot already empty, the callback can
    // launch a new flow. It gets NoError whether or not the player chose to rate.
    auto done = std::move(dialog_->done);
    dialog_.reset();
    if (rate && !storePageUrl_.empty()) UrlOpener::Open(storePageUrl_);
    if (done) done(ReviewErrorCode::NoError);
}

void DesktopReviewSdk::Update(float realDeltaTime) {
    if (requestPending_) {
        requestPending_ = false;
        auto done = std::move(requestDone_);
        requestDone_ = nullptr;
        if (done) done(ReviewErrorCode::NoError);
    }
    if (dialog_ && !interactive) {
        dialog_->elapsed += realDeltaTime;
        if (dialog_->elapsed >= autoCloseSeconds) Answer(false);
    }
}

}  // namespace engine
