#pragma once
#include <functional>
#include <string>

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, ErrorValueNotSet };
const char* ToString(ReviewErrorCode code);

// The app store's in-app review: request a flow, then launch it. Both answer in the frame loop.
class ReviewSdk {
public:
    virtual ~ReviewSdk() = default;
    virtual void SetStorePageUrl(const std::string& url) = 0;
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode)> done) = 0;
    virtual void LaunchReviewFlow(std::function<void(ReviewErrorCode)> done) = 0;
    virtual void Update(float realDeltaTime) {}
};

}  // namespace engine
