#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace lurvan {

// Every SDK download goes through this one persistent component: one routine per HTTP GET and
// one completion event that every listener receives, picking its own results by data id.
class LurvanDataDownloader : public engine::Behaviour {
    ENGINE_COMPONENT(LurvanDataDownloader)

public:
    struct DownloadedData {
        std::string DataId;
        std::optional<std::vector<std::uint8_t>> Data;  // none on failure
        bool Success = false;
    };

    engine::Event<const DownloadedData&> OnDataDownloadCompleted;

    // The download routine; start it on this component. The completion is raised in a later frame.
    engine::Routine GetData(std::string dataId, std::string url);
    void Download(std::string dataId, std::string url);
};

}  // namespace lurvan
