#pragma once
#include <memory>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// Asynchronous HTTP(S) GET and POST. Nothing blocks: Get() queues a transfer and Poll(), called once per
// frame, moves every transfer on and finishes those that ended. Main thread only.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // pending requests end as Cancelled
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    // Sends `body` with the given content type; the answer arrives like a GET's.
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                      const HttpOptions& options = {});
    // Advances every transfer without waiting; finished requests get their result here.
    void Poll();
    int PendingCount() const;

private:
    std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options, std::string* postBody,
                                       const std::string& contentType);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
