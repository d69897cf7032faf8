#pragma once
#include <cstdint>
#include <string>

namespace lurvan {

// One configured ad network serving one ad type; a weighted item for mediation.
struct AdsNetworkInfo {
    std::int32_t Id = 0;
    std::int32_t TypeId = 0;
    std::string NetworkName;
    std::string TypeName;
    double Weight = 0.0;
};

}  // namespace lurvan
