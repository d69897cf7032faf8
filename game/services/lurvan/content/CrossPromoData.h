#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "game/services/lurvan/content/ContentAsset.h"

namespace lurvan {

// One cross-promotion: its video asset, its still image, and its counters in the stored
// preferences. Making one resets the counters when the server changed the asset since they were
// written (or they were never written).
class CrossPromoData {
public:
    explicit CrossPromoData(ContentAsset videoAsset);

    ContentAsset VideoAsset;
    std::shared_ptr<engine::Image> StaticFrame;

    const std::string& PrefId() const { return VideoAsset.Id; }
    int ShowCounter() const;
    void SetShowCounter(int value) const;
    std::int64_t FileTimestamp() const;
    void SetFileTimestamp(std::int64_t value) const;
    std::int64_t MetaTimestamp() const;
    void SetMetaTimestamp(std::int64_t value) const;
};

}  // namespace lurvan
