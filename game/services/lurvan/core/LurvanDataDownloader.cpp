#include "game/services/lurvan/core/LurvanDataDownloader.h"

#include "engine/net/HttpSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {

ENGINE_REGISTER_COMPONENT(LurvanDataDownloader);

engine::Routine LurvanDataDownloader::GetData(std::string dataId, std::string url) {
    Logger::Info("Downloading from: " + url);
    // Time-outs and a size cap: a stalled or endless server must end as a failed download
    // instead of holding the SDK (and every advert) for the whole run.
    std::shared_ptr<engine::HttpRequest> request = engine::HttpSystem::Current().Get(url, LurvanSettings::DownloadOptions());
    co_await engine::NextFrame{};
    // Named rather than a temporary inside the co_await: this compiler destroys such temporaries twice.
    engine::WaitUntil finished{[request] { return request->IsDone(); }};
    co_await std::move(finished);

    const engine::HttpResult& result = request->Result();
    if (!result.Ok()) {
        Logger::Error("error occurred while downloading: " + result.errorText);
        OnDataDownloadCompleted.Invoke(DownloadedData{dataId, std::nullopt, false});
    } else {
        OnDataDownloadCompleted.Invoke(DownloadedData{dataId, result.body, true});
    }
}

void LurvanDataDownloader::Download(std::string dataId, std::string url) {
    StartCoroutine(GetData(std::move(dataId), std::move(url)));
}

}  // namespace lurvan
