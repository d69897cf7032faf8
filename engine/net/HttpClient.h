#pragma once
#include <memory>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// Asynchronous HTTP(S) GET and POST. Nothing blocks: Get() queues a transfer and Poll(), called once per
// frame, moves every transfer on and finishes those that ended. Main thread only (the library's
// opening aside, see OpenLibraryAhead).
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // pending requests end as Cancelled
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The network library (and the thirty libraries it brings) is opened on a worker thread, which
    // takes some 10 ms: a request made meanwhile waits in the client, without holding up the
    // frame, and its transfer starts at the first poll after the library is open. A run that
    // knows early that it will soon make a request calls this to have the library opened ahead.
    // Requests, their results and what is logged stay the same (a library that does not load is
    // still reported by the first request). Does nothing once the library is open or opening.
    static void OpenLibraryAhead();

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
    // Starts the transfers of the requests made while the library was opening, once it is open.
    void StartWaiting();
    void Begin(const std::shared_ptr<HttpRequest>& request, std::string* postBody, const std::string& contentType);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
