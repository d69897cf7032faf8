#pragma once
#include <functional>

namespace lurvan {

class IHasRewardedVideo {
public:
    virtual ~IHasRewardedVideo() = default;
    // True when a show was started; either callback may be empty.
    virtual bool ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFailed) = 0;
    virtual void PreloadRewardedVideos() = 0;
    virtual bool HasRewardedVideo() = 0;
};

}  // namespace lurvan
