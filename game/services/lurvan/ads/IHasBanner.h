/*
 * Capability interface for banners, which take no callbacks and return no result.
 */
#pragma once

namespace lurvan {

class IHasBanner {
public:
    virtual ~IHasBanner() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace lurvan
