#pragma once
#include <functional>

namespace lurvan {

class IHasInterstitial {
public:
    virtual ~IHasInterstitial() = default;
    // True when a show was started; either callback may be empty.
    virtual bool ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed) = 0;
    virtual void PreloadInterstitial() = 0;
    virtual bool HasInterstitial() = 0;
};

}  // namespace lurvan
