#pragma once
#include <functional>
#include <memory>

#include "game/services/lurvan/content/ContentAsset.h"
#include "game/services/lurvan/content/CrossPromoData.h"

namespace lurvan {

// Turns a cached asset into a promotion: a video as it is, an image with its decoded still frame.
class CrossPromoDataParser {
public:
    using Callback = std::function<void(std::shared_ptr<CrossPromoData>)>;
    // Reports null for an image that cannot be decoded and for other asset types.
    static void Parse(const ContentAsset& asset, const Callback& onParsed);
};

}  // namespace lurvan
