#pragma once
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/net/HttpClient.h"

namespace engine {

// The world's HTTP client, polled at the start of every frame so that a routine waiting on a
// request sees it finish in the same frame. Requests still running when the world ends are
// cancelled.
class HttpSystem : public WorldSystem {
public:
    int Order() const override { return -50; }
    void BeginFrame(float) override { client_.Poll(); }

    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {}) {
        return client_.Get(url, options);
    }
    HttpClient& Client() { return client_; }

    // The current world's system.
    static HttpSystem& Current();

private:
    HttpClient client_;
};

}  // namespace engine
